/*
 * Builds the Preferences page for clipboard capture: an on/off box, a choice between asking and
 * adding automatically, and for adding, which note and whether to append or insert at the start.
 * The page copies a PreferencesState into its controls with load and back out with store.
 * fillNotes refills the note list and should run before load, or load cannot select the stored
 * note name. updateCaptureControls runs after every load, refill or toggle, so controls that do
 * not apply are greyed out.
 */
#include "gui/preferences/capture_page.h"

#include "core/settings/preferences_state.h"
#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CapturePage::CapturePage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("capturePage"));
    auto *group = named(new QGroupBox, "captureGroup");
    m_captureCheck = checkBox("captureCheck", "Enable Clipboard Capture");
    m_captureActionLabel = named(
        new QLabel(translatedCaption("When text has been Captured, do the follwing:")), "captureActionLabel");
    m_captureActionLabel->setWordWrap(true);
    m_captureAskRadio = radio("captureAskRadio", "Ask me what to do");
    m_captureAddRadio = radio("captureAddRadio", "Automatically add it to this Note:");
    m_captureNoteList = named(new QComboBox, "captureNoteList");
    m_captureAppendRadio = radio("captureAppendRadio", "Add to the Note");
    m_captureInsertRadio = radio("captureInsertRadio", "Insert at the beginning of the Note");
    // Two groups of radio buttons in one box: what to do, and where.
    auto *where = new QWidget;
    auto *w = new QVBoxLayout(where);
    // The 16-pixel left margin indents the note list and the placement choices under
    // "Automatically add it", the choice they belong to.
    w->setContentsMargins(16, 0, 0, 0);
    w->addWidget(m_captureNoteList);
    w->addWidget(m_captureAppendRadio);
    w->addWidget(m_captureInsertRadio);
    // Each group gets its own parent widget because auto-exclusive radio buttons exclude only
    // siblings. Sharing one parent, checking Insert would uncheck Ask.
    auto *what = new QWidget;
    auto *wh = new QVBoxLayout(what);
    wh->setContentsMargins(0, 0, 0, 0);
    wh->addWidget(m_captureAskRadio);
    wh->addWidget(m_captureAddRadio);
    auto *g = new QVBoxLayout(group);
    g->addWidget(m_captureCheck);
    g->addWidget(m_captureActionLabel);
    g->addWidget(what);
    g->addWidget(where);
    auto *info = named(new QLabel(translatedCaption(
                           "Clipboard Capture is achived by pressing and holding <b>Ctrl+C</b> while the "
                           "text you want to capture is selected.<br><br><b>Note:</b> This is not "
                           "supported by all applications.")),
        "captureInfoLabel");
    info->setTextFormat(Qt::RichText);
    info->setWordWrap(true);
    info->setMargin(6);
    info->setAutoFillBackground(true);
    info->setFrameShape(QFrame::Box);
    QPalette p = info->palette();
    // The notice borrows the tooltip colours from the page's palette, so it stands apart from the
    // controls in any theme.
    p.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    info->setPalette(p);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(info);
    v->addStretch(1);

    watchClicks();
    // activated fires only on a user's choice, so the list's own refill in fillNotes does not
    // count as a change here.
    connect(m_captureNoteList, &QComboBox::activated, this, &CapturePage::changed);
    connect(m_captureCheck, &QCheckBox::toggled, this, &CapturePage::updateCaptureControls);
    connect(m_captureAddRadio, &QRadioButton::toggled, this, &CapturePage::updateCaptureControls);
}

void CapturePage::load(const PreferencesState &p)
{
    m_captureCheck->setChecked(p.ClipCaptureEnabled);
    m_captureAskRadio->setChecked(p.ClipCaptureAsk);
    m_captureAddRadio->setChecked(!p.ClipCaptureAsk);
    m_captureInsertRadio->setChecked(p.ClipCaptureInsertText);
    m_captureAppendRadio->setChecked(!p.ClipCaptureInsertText);
    // findText returns -1 on an empty list, so without a prior fillNotes the stored name is not
    // selected and the current item stays.
    const int note = m_captureNoteList->findText(p.ClipNoteName);
    if (note >= 0)
        m_captureNoteList->setCurrentIndex(note);
    updateCaptureControls();
}

void CapturePage::store(PreferencesState &p) const
{
    p.ClipCaptureEnabled = m_captureCheck->isChecked();
    p.ClipCaptureAsk = m_captureAskRadio->isChecked();
    p.ClipCaptureInsertText = m_captureInsertRadio->isChecked();
    // With no note to choose, the name chosen before is kept rather than
    // lost: it is offered again once such a note exists.
    if (m_captureNoteList->count() > 0)
        p.ClipNoteName = m_captureNoteList->currentText();
}

void CapturePage::fillNotes(const QStringList &choices, const QString &storedName)
{
    // The user's current selection survives a refill. storedName is used only when the list was
    // empty, as on the first fill. A name no longer offered falls back to the first note.
    const QString keep = m_captureNoteList->count() > 0 ? m_captureNoteList->currentText() : storedName;
    m_captureNoteList->clear();
    m_captureNoteList->addItems(choices);
    const int at = m_captureNoteList->findText(keep);
    m_captureNoteList->setCurrentIndex(at >= 0 ? at : 0);
    // With no note to add to, Add cannot stay chosen. Ask is forced and changed is emitted so the
    // dialog records the new choice.
    if (m_captureNoteList->count() == 0) {
        m_captureAskRadio->setChecked(true);
        emit changed();
    }
    updateCaptureControls();
}

bool CapturePage::hasNotes() const
{
    return m_captureNoteList->count() > 0;
}

void CapturePage::updateCaptureControls()
{
    const bool on = m_captureCheck->isChecked();
    m_captureActionLabel->setEnabled(on);
    m_captureAskRadio->setEnabled(on);
    // Add is greyed out without notes, but a checked Add stays checked. fillNotes is what moves
    // the choice to Ask.
    m_captureAddRadio->setEnabled(on && m_captureNoteList->count() > 0);
    // The note list and placement follow whether Add is checked, not merely enabled, so they grey
    // out while Ask is chosen.
    const bool add = on && m_captureAddRadio->isChecked();
    m_captureNoteList->setEnabled(add);
    m_captureInsertRadio->setEnabled(add);
    m_captureAppendRadio->setEnabled(add);
}
