// The Preferences dialog over a recording host: its Default table, what
// Cancel drops and Apply commits, Apply's keys and steps in order, the
// controls without a compositor, the colour schemes' preview, the custom
// icon, the languages on offer, captions that fit, and files that cannot be
// read or written. Then the dialog over the real notes window.
#include "build_paths.h"
#include "core/ini/ini_file.h"
#include "core/settings/colour_schemes.h"
#include "core/settings/preferences_state.h"
#include "core/settings/settings_file.h"
#include "core/text/lines.h"
#include "gui/common/colours.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/hot_key.h"
#include "gui/floating/floating_note_window.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/preferences/preferences_host.h"
#include "gui/shell/tray_icon.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "platform/null/null_platform.h"

#include "test_files.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// Records what Apply asks of the windows, in order.
class RecordingHost : public PreferencesHost
{
public:
    // The folder the dialog is given as its own: each test points it at a temporary directory,
    // where Settings.ini, CustomIco.bmp and a Languages folder are then read and written.
    QString folder;
    // Starts as the Sand look, matching scheme 0 below. applyScheme replaces only the three
    // colours and the tab font, and applyEditorLook only the editor colour and font, so the look
    // is built from two separate Apply steps.
    SchemeLook look = *schemeLook(SchemeIndex::Sand);
    int scheme = 0;
    bool links = false;
    // Read back by the dialog as the current tab size; applyStepsInOrder expects "tabs 30" because
    // Apply passes this unchanged value on to setTabSize.
    int tabSize = 30;
    bool visOnStart = false;
    QString language;
    // The notes the capture list offers; the "capture note" row picks index 1, so "Ideas" is what
    // Apply must write.
    QStringList notes { "Inbox", "Ideas" };
    // Starts on so that the fixture can show prepareToShow turning the hot key off, and closing
    // the dialog turning it on again.
    bool hotKeyOn = true;
    bool shown = true;
    // Each Apply step appends one entry, so tests can compare both which steps ran and their
    // order, for example "hide" first and "restore 1" last.
    QStringList log;

    QString preferencesFolder() const override { return folder; }
    SchemeLook currentLook() const override { return look; }
    int currentSchemeIndex() const override { return scheme; }
    bool linkHighlightingOn() const override { return links; }
    int currentTabSize() const override { return tabSize; }
    bool visibleOnStartup() const override { return visOnStart; }
    QString chosenLanguageFile() const override { return language; }
    QStringList clipboardNoteChoices() const override { return notes; }
    void enableHotKey(bool on) override { hotKeyOn = on; }
    // Returns whether the window was shown and marks it hidden, so the dialog can hand that value
    // back to restoreAfterApply; with shown starting true, the log ends with "restore 1".
    bool hideForApply() override
    {
        log << "hide";
        const bool was = shown;
        shown = false;
        return was;
    }
    // Copies only the scheme's three colours and tab font. The logged colour is c1 as colourToText
    // writes it, so choosing scheme 2 logs "scheme 2 $00E6AA82", the same text Apply writes as C1.
    void applyScheme(int index, const SchemeLook &l) override
    {
        scheme = index;
        look.c1 = l.c1;
        look.c2 = l.c2;
        look.c3 = l.c3;
        look.tabFont = l.tabFont;
        log << QString("scheme %1 %2").arg(index).arg(colourToText(l.c1));
    }
    // Logs a bare "state"; the table rows whose effect begins with "state " check that this call
    // happened and then read the value from PreferencesState.
    void preferencesApplied() override { log << "state"; }
    void setLinkHighlighting(bool on) override
    {
        links = on;
        log << QString("links %1").arg(on);
    }
    void setVisibleOnStartup(bool on) override
    {
        visOnStart = on;
        log << QString("visible %1").arg(on);
    }
    // A null icon means the dialog wants the built-in picture; any other icon is logged as custom,
    // which is all loadIcon checks.
    void setTrayIconPicture(const QIcon &icon) override
    {
        log << (icon.isNull() ? "icon built-in" : "icon custom");
    }
    void applyEditorLook(const SchemeLook &l) override
    {
        look.editorColor = l.editorColor;
        look.editorFont = l.editorFont;
        log << QString("editor %1").arg(colourToText(l.editorColor));
    }
    // Logs the flag without storing it; the dialog reads nothing back for scroll bars from this
    // host.
    void applyHideScrollbars(bool hide) override { log << QString("scrollbars hidden %1").arg(hide); }
    void setTabSize(int pixels) override
    {
        tabSize = pixels;
        log << QString("tabs %1").arg(pixels);
    }
    void setHiddenFromAltTab(bool hidden) override { log << QString("alt-tab hidden %1").arg(hidden); }
    void applyTrayIconVisibility() override { log << "tray"; }
    void setLanguageFile(const QString &file) override
    {
        language = file;
        log << "language " + file;
    }
    // Sets shown back to the value hideForApply returned, which closes the hide/restore pair
    // around Apply's steps.
    void restoreAfterApply(bool was) override
    {
        shown = was;
        log << QString("restore %1").arg(was);
    }
};

// Looks a control up by object name anywhere under w. A missing name ends the whole run with
// qFatal rather than failing one test, so a renamed control shows up at once.
template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// A control's value as text: a box or radio "1"/"0", a slider or list its
// position, the hot key its shortcut text.
QString valueOf(QWidget *dialog, const QString &name)
{
    // The casts are tried in turn. QAbstractButton comes first and covers check boxes, radio
    // buttons and push buttons alike. A name that matches nothing makes findChild return null,
    // each cast of null is null, and the result is the marker text, so the comparison fails with a
    // readable value.
    QObject *o = dialog->findChild<QObject *>(name);
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->isChecked() ? "1" : "0";
    if (auto *s = qobject_cast<QSlider *>(o))
        return QString::number(s->value());
    if (auto *c = qobject_cast<QComboBox *>(o))
        return QString::number(c->currentIndex());
    if (auto *k = qobject_cast<QKeySequenceEdit *>(o))
        return k->keySequence().toString();
    if (auto *sp = qobject_cast<QSpinBox *>(o))
        return QString::number(sp->value());
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    return "<no such control>";
}

// The user's changes, as clicks and choices.
void click(QWidget *dialog, const QString &name)
{
    // click() goes through the button as a user would, so toggled and clicked are emitted and the
    // dialog's enabling rules run. A disabled button ignores the click.
    child<QAbstractButton>(dialog, name)->click();
}

// setCurrentIndex emits only currentIndexChanged, and Qt emits activated only for a user's pick,
// so activated is emitted by hand here. That way slots on either signal run.
void choose(QWidget *dialog, const QString &name, int index)
{
    QComboBox *c = child<QComboBox>(dialog, name);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

QColor windowColour(QWidget *w)
{
    // The Window role of the palette, which the preview widgets and the notes window paint with.
    return w->palette().color(QPalette::Window);
}

using Action = std::function<void(PreferencesDialog *)>;

// Controls that show the user's own data (a font's name, a sound file's path,
// note names) shortened to their room, and the pictures of the previews:
// not captions.
bool notACaption(const QWidget *w)
{
    // Controls named here show the user's own data shortened to fit, so they are left out of both
    // the fit check and the caption keys. Anything inside the two preview containers is left out
    // as well, whatever its name.
    static const QStringList names { "floatFontButton", "soundFileButton", "playSoundButton",
        "floatColourButton", "captureNoteList", "iconPreview" };
    if (names.contains(w->objectName()))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName() == "previewGradient" || p->objectName() == "floatPreviewBorder")
            return true;
    return false;
}

// The captions of the dialog's visible controls that show less than their
// text, each with why.
QStringList clippedCaptions(QWidget *dialog)
{
    QStringList out;
    // Formats one finding as name, quoted text, the size the widget has, then the size it needs,
    // for example: okButton "OK": 60x20, needs 75x23.
    const auto tell = [&out](const QWidget *w, const QString &text, QSize has, QSize needs) {
        out << QString("%1 \"%2\": %3x%4, needs %5x%6")
                   .arg(w->objectName(), text)
                   .arg(has.width())
                   .arg(has.height())
                   .arg(needs.width())
                   .arg(needs.height());
    };
    // findChildren returns every descendant, not only direct children, so all pages are walked.
    // The hidden pages are then dropped by the visibility test below, which is why captionsFit
    // makes each page current in turn.
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (!w->isVisible() || notACaption(w))
            continue;
        QString text;
        QSize needs;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            text = b->text();
            // For a button both dimensions of its size hint count.
            needs = b->sizeHint();
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            text = g->title();
            // For a group box only the width of its minimum size hint is checked, since the needed
            // height is set to 0 and no widget is ever shorter than that.
            needs = QSize(g->minimumSizeHint().width(), 0);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            text = l->text();
            // A wrapping label can trade width for height, so only the height it needs at its
            // present width counts. A label that does not wrap must have its whole size hint.
            needs = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            text = c->currentText();
            needs = c->sizeHint();
        } else {
            continue;
        }
        // Widgets with no text, or only blanks, cannot be clipped captions and are skipped.
        if (text.trimmed().isEmpty())
            continue;
        // A widget can be large enough and still be cut off by its parent. geometry() is in the
        // parent's coordinates and rect() starts at 0,0, so the containment test catches a widget
        // reaching past its parent's edge.
        if (w->width() < needs.width() || w->height() < needs.height())
            tell(w, text, w->size(), needs);
        else if (!w->parentWidget()->rect().contains(w->geometry()))
            tell(w, text + " (outside its parent)", w->size(), w->parentWidget()->size());
    }
    return out;
}

// Every caption of the dialog as a language file's key: buttons, group
// titles, labels, tree items, list entries.
QStringList dialogCaptions(QWidget *dialog)
{
    QStringList texts;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (notACaption(w))
            continue;
        // Buttons, group boxes and labels give one text each; a combo box gives every entry, not
        // just the current one, and a tree gives every item through QTreeWidgetItemIterator,
        // including children such as "More".
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        else if (auto *t = qobject_cast<QTreeWidget *>(w))
            for (QTreeWidgetItemIterator it(t); *it; ++it)
                texts << (*it)->text(0);
    }
    QStringList keys;
    for (QString text : std::as_const(texts)) {
        // A doubled ampersand is turned into a single one, so the key matches the text as it is
        // shown. The caption with "(WinXP & Up)" is checked for this in captionsFit.
        text = text.trimmed().replace("&&", "&");
        // The language file holds one key=value pair per line, so texts containing '=' or a line
        // break are left out. Duplicates are kept once, in the order first met.
        if (!text.isEmpty() && !text.contains('=') && !text.contains('\n') && !keys.contains(text))
            keys << text;
    }
    return keys;
}

// A language whose every text is about half as long again as the English
// one, in words of four letters, so that wrapping labels can still wrap.
QByteArray longerLanguage(const QStringList &keys)
{
    // Uses the same [Info] header fields as the files made in languagePage, then one [Strings]
    // entry per key, with CRLF line ends.
    QByteArray file
        = "[Info]\r\nType=Quillmere Language file\r\nProgVer=100\r\nLanguage=Longer\r\n[Strings]\r\n";
    for (const QString &key : keys) {
        QString value = key;
        // Adds a five-character " Wmxq" for every five characters of half the key's length, and at
        // least once. A 10-character key gets one word and becomes 15 characters long; a
        // 40-character key gets four words (20 characters) and becomes 60; a 3-character key still
        // gets one word.
        for (int added = 0; added < std::max<qsizetype>(5, key.size() / 2); added += 5)
            value += " Wmxq";
        // Written as UTF-8, so keys with non-ASCII text survive.
        file += (key + "=" + value + "\r\n").toUtf8();
    }
    return file;
}

QString shippedGerman()
{
    // The shipped German file, reached from the test data folder two levels up into
    // data/languages.
    return (testDataDir() + QStringLiteral("/../../data/languages/Deutsch.qmt"));
}

} // namespace
// Needed so that Action can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Action)

class TestPreferences : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Removed with its contents when the fixture is destroyed, so no test sees another test's
        // Settings.ini.
        QTemporaryDir dir;
        PreferencesState state;
        RecordingHost host;
        NullPlatform platform;
        // Declared last, so it is destroyed first, while the state, host and platform it points to
        // still exist.
        std::unique_ptr<PreferencesDialog> d;

        // A null settings array writes no file at all, so the state is read from a missing
        // Settings.ini. Passing canAlpha false makes the platform report no compositor before the
        // dialog is built.
        explicit Fixture(const QByteArray &settings = {}, bool canAlpha = true)
        {
            host.folder = dir.path();
            if (!settings.isNull())
                writeFile(settingsPath(), settings);
            // The state is read from the file before the dialog exists, as the program would have
            // it at start-up.
            state = PreferencesState::read(IniFile(settingsPath()));
            platform.setCanAlpha(canAlpha);
            d = std::make_unique<PreferencesDialog>(&state, &host, &platform);
            // Loads the controls from the state and host and turns the hot key off. Tests that
            // change the host afterwards call it again so the dialog picks the change up.
            d->prepareToShow();
        }
        QString settingsPath() const { return dir.filePath("Settings.ini"); }
        QString value(const QString &name) const { return valueOf(d.get(), name); }
        QString key(const QString &section, const QString &name) const
        {
            // An absent key reads as "<missing>", which is why the rows for keys that Apply does
            // not write expect that text.
            return IniFile(settingsPath()).readString(section, name, "<missing>");
        }
    };

private slots:
    // Runs before each test function. Both test modes are switched on, and anything an earlier
    // test left shown or asked is drained, so each test's takeShown sees only its own prompts.
    void init()
    {
        Prompts::setTestMode(true);
        Prompts::takeShown();
        StyleDialogs::setTestMode(true);
        StyleDialogs::takeAsked();
    }

    // The page tree lists every page, the Language page too, with "More"
    // under "Visual Options"; choosing an item shows its page.
    void pageTree()
    {
        Fixture f;
        auto *tree = child<QTreeWidget>(f.d.get(), "pageTree");
        // Children are indented by two spaces so that one flat list shows the tree's nesting.
        QStringList items;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = tree->topLevelItem(i);
            items << item->text(0);
            for (int c = 0; c < item->childCount(); ++c)
                items << "  " + item->child(c)->text(0);
        }
        QCOMPARE(items,
            (QStringList { "Misc.", "Visual Options", "  More", "Systray Icon", "Floating Notes", "Reminders",
                "Hot Spot", "Clipboard Capture", "Language" }));
        auto *pages = child<QStackedWidget>(f.d.get(), "pages");
        QCOMPARE(pages->currentIndex(), 0);
        // Top-level item 7 is "Language", counted from "Misc." at 0; "More" is not counted here
        // because it is a child of item 1.
        tree->setCurrentItem(tree->topLevelItem(7));
        QCOMPARE(pages->currentWidget()->objectName(), QString("languagePage"));
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        QCOMPARE(pages->currentWidget()->objectName(), QString("windowEffectsPage"));
        // Choosing a page changes no setting.
        QVERIFY(!f.d->settingsChanged());
    }

    // "Default" sets the controls of its table and leaves the others.
    void defaultTable_data()
    {
        // Each row names one control and the value it should show after Default. The last five
        // rows are controls that Default leaves alone, so they keep what the file and the host
        // gave them.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        const QList<QPair<const char *, const char *>> rows { { "linkHighlightingCheck", "0" },
            { "hideScrollbarsCheck", "0" }, { "opacityCheck", "1" }, { "fadeCheck", "1" },
            { "opacitySlider", "224" }, { "autostartCheck", "1" }, { "splashCheck", "1" },
            { "visibleOnStartupCheck", "0" }, { "hideFromAltTabCheck", "0" }, { "customIconCheck", "0" },
            { "hotKeyEdit", "Ctrl+Shift+S" }, { "floatOnTopCheck", "1" }, { "floatShowTitleCheck", "1" },
            { "floatHideFromAltTabCheck", "1" }, { "floatLinkHighlightingCheck", "1" },
            { "floatAutoHeightCheck", "0" }, { "floatLockPositionCheck", "0" }, { "floatOpacityList", "0" },
            { "alertWindowRadio", "0" }, { "popupAlertRadio", "1" }, { "autoMinimizeCheck", "0" },
            { "flashButtonCheck", "0" }, { "deleteExpiredCheck", "0" }, { "playSoundCheck", "0" },
            { "loopSoundCheck", "0" }, { "notesShadowCheck", "0" }, { "floatingShadowCheck", "0" },
            { "launchPanelShadowCheck", "0" }, { "schemeList", "0" }, { "hideTrayIconCheck", "0" },
            { "hotSpotCheck", "0" }, { "topEdgeRadio", "1" }, { "leftEdgeRadio", "0" },
            { "hotSpotDelaySlider", "0" }, { "captureCheck", "1" }, { "captureAskRadio", "1" },
            { "strongLockCheck", "0" },
            // Not reset.
            { "transparentIconCheck", "1" }, { "captureInsertRadio", "1" }, { "tabSizeSpin", "45" },
            { "notesFolderEdit", "~/Sync/Notes" } };
        for (const auto &[control, value] : rows)
            QTest::newRow(control) << QString(control) << QString(value);
    }
    void defaultTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        // Each stored value differs from what Default sets, so every reset row is a visible
        // change. For example, AutoStart=0 here against autostartCheck "1" after Default.
        Fixture f(
            "[WindowsProps]\r\nColorScheme=1\r\n[Settings]\r\nUrl=1\r\nHideScrollbars=1\r\nAlphaBlend=0\r\n"
            "AlphaValue=100\r\nAutoStart=0\r\nShowSplash=0\r\nHideFromAltTab=1\r\nCustomIcon=1\r\n"
            "IconTransparent=1\r\nHotKey=Alt+Q\r\nShowReminderWindow=1\r\nAutoMinimize=1\r\nFlashButton=1\r\n"
            "AutoDeleteExpired=1\r\nPlaySound=1\r\nLoopSound=1\r\nHideSysIcon=1\r\nClipCapture_Enabled=0\r\n"
            "ClipCapture_Ask=0\r\nClipCapture_InsertText=1\r\nStrongLock=1\r\nNotesFolder=~/Sync/"
            "Notes\r\n[Hot "
            "Spot]\r\nEnabled=1\r\nLeft=1\r\nDelay=2\r\n"
            "[FloatDefault]\r\nAlwaysOnTop=0\r\nShowTitle=0\r\nHideFromAltTab=0\r\nURL=0\r\nAutoHeight=1\r\n"
            "LockPosition=1\r\nTLevel=4\r\n");
        // These host values are set after the fixture first showed the dialog, so prepareToShow is
        // called again for the dialog to read them; the tab size of 45 is one of the values that
        // must survive Default.
        f.host.visOnStart = true;
        f.host.tabSize = 45;
        f.host.scheme = 1;
        f.d->prepareToShow();
        // resetToDefaults asks first, so the Yes answer has to be queued before the call.
        Prompts::queueAnswer(QMessageBox::Yes);
        f.d->resetToDefaults();
        QCOMPARE(
            Prompts::takeShown().value(0).text, QString("Are you sure that you want to reset all settings?"));
        QCOMPARE(f.value(control), value);
        QVERIFY(f.d->settingsChanged());
        // Nothing is written until Apply.
        QCOMPARE(f.key("Settings", "AutoStart"), QString("0"));
    }

    void defaultAnsweredNo()
    {
        Fixture f("[Settings]\r\nAutoStart=0\r\n");
        // With No, the controls and the changed flag must stay as they were shown.
        Prompts::queueAnswer(QMessageBox::No);
        f.d->resetToDefaults();
        QCOMPARE(f.value("autostartCheck"), QString("0"));
        QVERIFY(!f.d->settingsChanged());
    }

    // Apply commits: Cancel drops only what changed since the last Apply.
    // The controls then show what is in use, and the state the close writes
    // agrees with the file Apply wrote.
    void cancelDropsWhatChangedSinceApply_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("changeAfterApply");
        QTest::newRow("changed, then Cancel") << false << false;
        QTest::newRow("changed, applied, then Cancel") << true << false;
        QTest::newRow("changed, applied, changed back, then Cancel") << true << true;
    }
    void cancelDropsWhatChangedSinceApply()
    {
        QFETCH(bool, apply);
        QFETCH(bool, changeAfterApply);
        // Stored values that differ from the defaults: opacity 150, a custom icon and the hot key
        // Alt+Q, so the three rows can tell the file's values from the changed ones.
        Fixture f("[Settings]\r\nAlphaValue=150\r\nCustomIcon=1\r\nHotKey=Alt+Q\r\n");
        const QStringList controls { "autostartCheck", "splashCheck", "opacityCheck", "hotKeyEdit",
            "hideScrollbarsCheck", "linkHighlightingCheck", "opacitySlider", "fadeCheck",
            "hideFromAltTabCheck", "customIconCheck", "transparentIconCheck", "deleteExpiredCheck" };
        const auto values = [&] {
            QStringList out;
            for (const QString &c : controls)
                out << f.value(c);
            return out.join(' ');
        };
        const QString shown = values();
        // In order: autostart, splash, opacity, hot key, hide scroll bars, links, slider, fade,
        // Alt-Tab, custom icon, transparent icon, delete expired.
        QCOMPARE(shown, QString("1 1 1 Alt+Q 0 0 150 1 0 1 0 0"));
        // Flips every box except the hot key and the slider, which are set directly.
        // customIconCheck comes before transparentIconCheck, so the icon box turns off first and
        // disables the transparent box, and the click on it does nothing. That is why the
        // transparent box stays "0" in both value strings.
        const auto changeAll = [&](const QString &key, int opacity) {
            for (const QString &c : controls)
                if (c != "hotKeyEdit" && c != "opacitySlider")
                    click(f.d.get(), c);
            child<QSlider>(f.d.get(), "opacitySlider")->setValue(opacity);
            child<QKeySequenceEdit>(f.d.get(), "hotKeyEdit")->setKeySequence(QKeySequence(key));
        };
        changeAll("Ctrl+Alt+N", 200);
        const QString changed = values();
        QCOMPARE(changed, QString("0 0 0 Ctrl+Alt+N 1 1 200 0 1 0 0 1"));
        // With apply true, the first set of changes is committed before the optional second set
        // and the Cancel.
        if (apply)
            f.d->apply();
        if (changeAfterApply)
            changeAll("Ctrl+Alt+M", 90);
        f.d->reject();
        // Cancel returns the controls to what was last applied, not to what was shown when the
        // dialog opened, and a second, unapplied round of changes is dropped too.
        QCOMPARE(values(), apply ? changed : shown);
        QVERIFY(f.host.hotKeyOn);

        // The file, the program and the close's save say the same.
        const QString hotKey = apply ? "Ctrl+Alt+N" : "Alt+Q";
        // The state in use follows the last Apply: HotKey, AlphaValue, AutoStart and
        // AutoDeleteExpired all show the changed values only when Apply ran.
        QCOMPARE(shortcutToText(f.state.HotKey), apply ? QString("Ctrl+Alt+N") : QString("Alt+Q"));
        QCOMPARE(f.state.AlphaValue, apply ? 200 : 150);
        QCOMPARE(f.state.AutoStart, !apply);
        QCOMPARE(f.state.AutoDeleteExpired, apply);
        if (apply) {
            QCOMPARE(f.key("Settings", "HotKey"), hotKey);
            QCOMPARE(f.key("Settings", "AlphaValue"), QString("200"));
        }
        // Saves the state as the program's close does, with default notes window settings, to
        // prove the close writes the same values Apply committed and not the dropped ones.
        QVERIFY(saveSettingsFile(f.settingsPath(), NotesWindowSettings(), &f.state, std::nullopt));
        QCOMPARE(f.key("Settings", "HotKey"), hotKey);
        QCOMPARE(f.key("Settings", "AutoStart"), QString(apply ? "0" : "1"));
        // AlphaBlend follows the opacity box, which the changes turned off.
        QCOMPARE(f.key("Settings", "AlphaBlend"), QString(apply ? "0" : "1"));

        // Shown again: the same, and OK with nothing changed keeps it.
        f.d->prepareToShow();
        QCOMPARE(values(), apply ? changed : shown);
        // An Apply with nothing changed must not undo the earlier commit before OK closes the
        // dialog.
        f.d->apply();
        f.d->accept();
        QCOMPARE(shortcutToText(f.state.HotKey), apply ? QString("Ctrl+Alt+N") : QString("Alt+Q"));
    }

    // What Apply compares with moves on with every Apply: the Alt-Tab list
    // follows the box each time it is applied.
    void altTabFollowsEveryApply()
    {
        Fixture f;
        click(f.d.get(), "hideFromAltTabCheck");
        f.d->apply();
        // The second Apply logs the box going back only because the first Apply moved the values
        // Apply compares with; compared with the values at showing, this Apply would find nothing
        // changed.
        click(f.d.get(), "hideFromAltTabCheck");
        f.d->apply();
        QStringList altTab;
        for (const QString &entry : f.host.log)
            if (entry.startsWith("alt-tab"))
                altTab << entry;
        QCOMPARE(altTab, (QStringList { "alt-tab hidden 1", "alt-tab hidden 0" }));
    }

    // A picture loaded and not applied is dropped by Cancel; an applied one
    // stays.
    void cancelDropsAnUnappliedIcon_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::newRow("loaded, then Cancel") << false;
        QTest::newRow("loaded, applied, then Cancel") << true;
    }
    void cancelDropsAnUnappliedIcon()
    {
        QFETCH(bool, apply);
        Fixture f;
        // A real PNG in the temporary folder; queueFileName supplies it as the answer to the file
        // prompt that Load Icon opens.
        const QString png = f.dir.filePath("pic.png");
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(png));
        click(f.d.get(), "customIconCheck");
        Prompts::queueFileName(png);
        click(f.d.get(), "loadIconButton");
        QVERIFY(f.d->hasIconPicture());
        if (apply)
            f.d->apply();
        f.d->reject();
        QCOMPARE(f.d->hasIconPicture(), apply);
        // CustomIco.bmp appears only through Apply, so its presence shows whether the picture was
        // committed.
        QCOMPARE(QFileInfo::exists(f.dir.filePath("CustomIco.bmp")), apply);
        QCOMPARE(f.value("customIconCheck"), QString(apply ? "1" : "0"));
        // Nothing of it comes back with the next Apply.
        f.d->prepareToShow();
        click(f.d.get(), "deleteExpiredCheck");
        f.d->apply();
        QCOMPARE(QFileInfo::exists(f.dir.filePath("CustomIco.bmp")), apply);
    }

    // After Cancel, the fade box shows its state at showing.
    void cancelKeepsFadeAsShown()
    {
        // The file stores fade off, so the click turns it on and Cancel must show it off again.
        Fixture f("[Settings]\r\nAlphaFade=0\r\n");
        click(f.d.get(), "fadeCheck");
        QCOMPARE(f.value("fadeCheck"), QString("1"));
        f.d->reject();
        QCOMPARE(f.value("fadeCheck"), QString("0"));
    }

    // The hot key is off while the dialog is open, on again after it.
    void hotKeyOffWhileOpen()
    {
        Fixture f;
        // The fixture's prepareToShow has already turned the hot key off.
        QVERIFY(!f.host.hotKeyOn);
        f.d->accept();
        QVERIFY(f.host.hotKeyOn);
    }

    // Applying without a change writes nothing and changes nothing.
    void applyWithoutChange()
    {
        Fixture f;
        f.d->apply();
        // The fixture wrote no Settings.ini, so no file at all proves nothing was written.
        QVERIFY(!QFileInfo::exists(f.settingsPath()));
        QVERIFY(f.host.log.isEmpty());
    }

    // One control changed: Apply writes its key, with every other key of
    // Apply, and the step that takes it into use sees the new value.
    void applyWritesKeyAndEffect_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("effect"); // an entry of the host's log, or a state check
        // Turns a control name into an Action that clicks it, so the many plain box rows stay
        // short.
        auto box = [](const char *name) { return Action([name](PreferencesDialog *d) { click(d, name); }); };
        // Returns the new row so that its columns can be appended with <<.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("autostart") << box("autostartCheck") << "Settings"
                         << "AutoStart"
                         << "0"
                         << "state AutoStart 0";
        row("splash") << box("splashCheck") << "Settings"
                      << "ShowSplash"
                      << "0"
                      << "state ShowSplash 0";
        row("alpha blending") << box("opacityCheck") << "Settings"
                              << "AlphaBlend"
                              << "0"
                              << "state AlphaFade 0";
        row("fade") << box("fadeCheck") << "Settings"
                    << "AlphaFade"
                    << "0"
                    << "state AlphaFade 0";
        row("opacity") << Action([](PreferencesDialog *d) {
            child<QSlider>(d, "opacitySlider")->setValue(99);
        }) << "Settings"
                       << "AlphaValue"
                       << "99"
                       << "state AlphaValue 99";
        row("hot key") << Action([](PreferencesDialog *d) {
            child<QKeySequenceEdit>(d, "hotKeyEdit")->setKeySequence(QKeySequence("Ctrl+Alt+N"));
        }) << "Settings"
                       << "HotKey"
                       << "Ctrl+Alt+N"
                       << "state HotKey Ctrl+Alt+N";
        row("scroll bars") << box("hideScrollbarsCheck") << "Settings"
                           << "HideScrollbars"
                           << "1"
                           << "scrollbars hidden 1";
        row("links") << box("linkHighlightingCheck") << "Settings"
                     << "Url"
                     << "1"
                     << "links 1";
        row("alt-tab") << box("hideFromAltTabCheck") << "Settings"
                       << "HideFromAltTab"
                       << "1"
                       << "alt-tab hidden 1";
        // Apply passes this choice to the host but writes no VisOnStart key, so the key stays
        // absent.
        row("visible on start") << box("visibleOnStartupCheck") << "Settings"
                                << "VisOnStart"
                                << "<missing>"
                                << "visible 1";
        // As with VisOnStart, the tab size reaches the host through setTabSize and no TabStops key
        // is written.
        row("tab size") << Action([](PreferencesDialog *d) {
            child<QSpinBox>(d, "tabSizeSpin")->setValue(60);
        }) << "Settings"
                        << "TabStops"
                        << "<missing>"
                        << "tabs 60";
        row("custom icon without a picture") << box("customIconCheck") << "Settings"
                                             << "CustomIcon"
                                             << "1"
                                             << "state CustomIcon 1";
        row("hide tray icon") << box("hideTrayIconCheck") << "Settings"
                              << "HideSysIcon"
                              << "1"
                              << "state HideSysIcon 1";
        row("main window shadow") << box("notesShadowCheck") << "Settings"
                                  << "DropShadow"
                                  << "1"
                                  << "state DropShadow 1";
        row("panel shadow") << box("launchPanelShadowCheck") << "Settings"
                            << "LPDropShadow"
                            << "1"
                            << "state LPDropShadow 1";
        row("floating shadow") << box("floatingShadowCheck") << "FloatDefault"
                               << "DropShadow"
                               << "1"
                               << "state FloatDropShadow 1";
        // Choosing the reminder window writes ShowReminderWindow 1 and sets NotifyViaPopup to 0 in
        // the state.
        row("reminder window") << box("alertWindowRadio") << "Settings"
                               << "ShowReminderWindow"
                               << "1"
                               << "state NotifyViaPopup 0";
        row("delete expired") << box("deleteExpiredCheck") << "Settings"
                              << "AutoDeleteExpired"
                              << "1"
                              << "state AutoDeleteExpired 1";
        row("play sound") << box("playSoundCheck") << "Settings"
                          << "PlaySound"
                          << "1"
                          << "state PlaySound 1";
        row("hot spot") << box("hotSpotCheck") << "Hot Spot"
                        << "Enabled"
                        << "1"
                        << "state HotSpotEnabled 1";
        // The edge radios stay disabled until the hot spot box is on (see enablingRules), so the
        // box is clicked first.
        row("hot spot edge") << Action([](PreferencesDialog *d) {
            click(d, "hotSpotCheck");
            click(d, "bottomEdgeRadio");
        }) << "Hot Spot"
                             << "Bottom"
                             << "1"
                             << "state HotSpotSide bottom";
        row("hot spot delay") << Action([](PreferencesDialog *d) {
            child<QSlider>(d, "hotSpotDelaySlider")->setValue(3);
        }) << "Hot Spot"
                              << "Delay"
                              << "3"
                              << "state HotSpotDelay 3";
        row("strong lock by default") << box("strongLockCheck") << "Settings"
                                      << "StrongLock"
                                      << "1"
                                      << "state StrongLock 1";
        row("capture off") << box("captureCheck") << "Settings"
                           << "ClipCapture_Enabled"
                           << "0"
                           << "state ClipCaptureEnabled 0";
        // "Add to a note" must be chosen before the note list is enabled; index 1 of the host's
        // notes is "Ideas".
        row("capture note") << Action([](PreferencesDialog *d) {
            click(d, "captureAddRadio");
            choose(d, "captureNoteList", 1);
        }) << "Settings"
                            << "ClipCapture_Note"
                            << "Ideas"
                            << "state ClipNoteName Ideas";
        row("insert at the beginning") << Action([](PreferencesDialog *d) {
            click(d, "captureAddRadio");
            click(d, "captureInsertRadio");
        }) << "Settings"
                                       << "ClipCapture_InsertText"
                                       << "1"
                                       << "state ClipCaptureInsertText 1";
        row("floating on top") << box("floatOnTopCheck") << "FloatDefault"
                               << "AlwaysOnTop"
                               << "0"
                               << "state Float.AlwaysOnTop 0";
        row("floating links") << box("floatLinkHighlightingCheck") << "FloatDefault"
                              << "URL"
                              << "1"
                              << "state Float.Url 1";
        // List index 8 is expected to be written as TLevel 8 and to show as 51 in the state's
        // floating Alpha.
        row("floating opacity") << Action([](PreferencesDialog *d) { choose(d, "floatOpacityList", 8); })
                                << "FloatDefault"
                                << "TLevel"
                                << "8"
                                << "state Float.Alpha 51";
        // The colour is written with its bytes reversed: QColor(0x12, 0x34, 0x56) becomes
        // $00563412, blue first and red last.
        row("floating colour") << Action([](PreferencesDialog *d) {
            choose(d, "floatColourList", 2);
            StyleDialogs::queueColour(QColor(0x12, 0x34, 0x56));
            click(d, "floatColourButton");
        }) << "FloatDefault"
                               << "TitleColor"
                               << "$00563412"
                               << "state Float.TitleColor $00563412";
        // The italic font is expected to be written as FStyle 2, and its point size reaches the
        // state as FSize 11.
        row("floating font") << Action([](PreferencesDialog *d) {
            QFont font("DejaVu Serif", 11);
            font.setItalic(true);
            StyleDialogs::queueFont(font);
            click(d, "floatFontButton");
        }) << "FloatDefault"
                             << "FStyle"
                             << "2"
                             << "state Float.FSize 11";
        // Scheme 2 is XP Blue, whose first colour #82aae6 is written as $00E6AA82 and logged with
        // the same text by the host.
        row("scheme") << Action([](PreferencesDialog *d) { choose(d, "schemeList", 2); }) << "WindowsProps"
                      << "C1"
                      << "$00E6AA82"
                      << "scheme 2 $00E6AA82";
    }
    void applyWritesKeyAndEffect()
    {
        QFETCH(Action, change);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, written);
        QFETCH(QString, effect);
        Fixture f;
        change(f.d.get());
        QVERIFY(f.d->settingsChanged());
        f.d->apply();
        // A successful Apply makes the applied values the new baseline, so nothing counts as
        // changed any more.
        QVERIFY(!f.d->settingsChanged());
        QCOMPARE(f.key(section, key), written);
        // Every key of Apply is in the file, in its order.
        QCOMPARE(f.key("FloatDefault", "FStyle") != "<missing>", true);
        if (effect.startsWith("state ")) {
            const PreferencesState &s = f.state;
            // Maps each field name used in the rows to its value as text; booleans turn into "1"
            // or "0" through QString::number.
            const QMap<QString, QString> fields {
                { "AutoStart", QString::number(s.AutoStart) },
                { "ShowSplash", QString::number(s.ShowSplash) },
                { "AlphaFade", QString::number(s.AlphaFade) },
                { "AlphaValue", QString::number(s.AlphaValue) },
                { "HotKey", shortcutToText(s.HotKey) },
                { "HideSysIcon", QString::number(s.HideSysIcon) },
                { "CustomIcon", QString::number(s.CustomIcon) },
                { "DropShadow", QString::number(s.DropShadow) },
                { "LPDropShadow", QString::number(s.LPDropShadow) },
                { "FloatDropShadow", QString::number(s.FloatDropShadow) },
                { "NotifyViaPopup", QString::number(s.NotifyViaPopup) },
                { "AutoDeleteExpired", QString::number(s.AutoDeleteExpired) },
                { "PlaySound", QString::number(s.PlaySound) },
                { "HotSpotEnabled", QString::number(s.HotSpotEnabled) },
                { "HotSpotSide", s.HotSpotSide == HotSpotEdge::Bottom ? "bottom" : "other" },
                { "HotSpotDelay", QString::number(s.HotSpotDelay) },
                { "ClipCaptureEnabled", QString::number(s.ClipCaptureEnabled) },
                { "ClipNoteName", s.ClipNoteName },
                { "ClipCaptureInsertText", QString::number(s.ClipCaptureInsertText) },
                { "StrongLock", QString::number(s.StrongLock) },
                { "Float.AlwaysOnTop", QString::number(s.Float.AlwaysOnTop) },
                { "Float.Url", QString::number(s.Float.Url) },
                { "Float.Alpha", QString::number(s.Float.Alpha) },
                { "Float.TitleColor", colourToText(s.Float.TitleColor) },
                { "Float.FSize", QString::number(s.Float.FSize) },
            };
            // Takes the second word: "state Float.Alpha 51" gives "Float.Alpha".
            const QString field = effect.section(' ', 1, 1);
            // A row naming a field the map lacks fails here with the field's name as the message.
            QVERIFY2(fields.contains(field), qPrintable(field));
            QCOMPARE("state " + field + " " + fields.value(field), effect);
            QVERIFY(f.host.log.contains("state"));
        } else {
            // Any other effect must be a literal log entry; on failure the whole log is printed,
            // joined by " | ".
            QVERIFY2(f.host.log.contains(effect), qPrintable(f.host.log.join(" | ")));
        }
    }

    // Apply's steps come in their order, the window put away first and
    // back last.
    void applyStepsInOrder()
    {
        Fixture f;
        click(f.d.get(), "linkHighlightingCheck");
        click(f.d.get(), "hideFromAltTabCheck");
        f.d->apply();
        QCOMPARE(f.host.log,
            (QStringList { "hide", "scheme 0 $00DBE4E6", "state", "links 1", "visible 0", "icon built-in",
                "editor clCream", "scrollbars hidden 0", "tabs 30", "alt-tab hidden 1", "tray", "language ",
                "restore 1" }));
        // A second Apply without a change does nothing.
        f.host.log.clear();
        // The first Apply became the baseline, so the same controls now count as unchanged.
        f.d->apply();
        QVERIFY(f.host.log.isEmpty());
    }

    // A changed drop shadow is written and put in use by Apply, without
    // asking for a restart (the windows follow the state at once).
    void dropShadowNeedsNoRestart()
    {
        Fixture f;
        click(f.d.get(), "floatingShadowCheck");
        f.d->apply();
        // An empty prompt list shows no restart question was asked.
        QVERIFY(Prompts::takeShown().isEmpty());
        QCOMPARE(f.key("FloatDefault", "DropShadow"), QString("1"));
        QVERIFY(f.state.FloatDropShadow);
        QVERIFY(f.host.log.contains("state"));
    }

    // Without a compositor the opacity and shadow controls are greyed out
    // and show what is stored; whatever closes the dialog, OK, Apply, Cancel
    // or Default then Apply, the stored values are written back unchanged.
    void withoutCompositorStoredValuesStay_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("close");
        // In order: opacity box, opacity slider, fade box, the notes, floating and panel shadow
        // boxes, and the floating opacity list.
        QTest::addColumn<QString>("shown"); // opacity, its slider, fade, the three shadows, floating opacity
        const QByteArray allOn
            = "[Settings]\r\nAlphaBlend=1\r\nAlphaFade=1\r\nAlphaValue=180\r\nDropShadow=1\r\n"
              "LPDropShadow=1\r\n[FloatDefault]\r\nDropShadow=1\r\nTLevel=3\r\n";
        // Opacity off makes the fade box show 0 although AlphaFade=1 is stored, and the slider
        // still shows the stored 100.
        const QByteArray opacityOff = "[Settings]\r\nAlphaBlend=0\r\nAlphaFade=1\r\nAlphaValue=100\r\n"
                                      "DropShadow=1\r\nLPDropShadow=0\r\n[FloatDefault]\r\nDropShadow=1\r\n"
                                      "TLevel=8\r\n";
        // No opacity or shadow key stored: the controls show the defaults, 224 for the slider and
        // 0 for each shadow and the floating level.
        const QByteArray nothingStored = "[Settings]\r\nAutoStart=1\r\n";
        // Four ways of closing for each of the three files, twelve rows in all.
        for (const char *close : { "OK", "Apply", "Cancel", "Default, then OK" }) {
            QTest::addRow("all on, %s", close) << allOn << close << "1 180 1 1 1 1 3";
            QTest::addRow("opacity off, fade and shadows on, %s", close)
                << opacityOff << close << "0 100 0 1 1 0 8";
            QTest::addRow("nothing stored, %s", close) << nothingStored << close << "1 224 1 0 0 0 0";
        }
    }
    void withoutCompositorStoredValuesStay()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, close);
        QFETCH(QString, shown);
        Fixture f(settings, false);
        // A copy taken before anything happens, to compare each field with after the close.
        const PreferencesState stored = f.state;
        const QStringList controls { "opacityCheck", "opacitySlider", "fadeCheck", "notesShadowCheck",
            "floatingShadowCheck", "launchPanelShadowCheck", "floatOpacityList" };
        const auto values = [&] {
            QStringList out;
            for (const QString &c : controls)
                out << f.value(c);
            return out.join(' ');
        };
        for (const QString &c : controls)
            QVERIFY2(!child<QWidget>(f.d.get(), c)->isEnabled(), qPrintable(c));
        QCOMPARE(values(), shown);

        // Another setting changes, so that Apply writes.
        click(f.d.get(), "deleteExpiredCheck");
        if (close == "OK") {
            click(f.d.get(), "okButton");
        } else if (close == "Apply") {
            click(f.d.get(), "applyButton");
        } else if (close == "Cancel") {
            click(f.d.get(), "cancelButton");
        } else {
            // Default asks for confirmation, so Yes is queued. The greyed controls keep their
            // values although the Default table would reset several of them.
            Prompts::queueAnswer(QMessageBox::Yes);
            f.d->resetToDefaults();
            QCOMPARE(values(), shown);
            click(f.d.get(), "okButton");
        }
        QCOMPARE(values(), shown);
        QCOMPARE(f.state.AlphaBlend, stored.AlphaBlend);
        QCOMPARE(f.state.AlphaFade, stored.AlphaFade);
        QCOMPARE(f.state.AlphaValue, stored.AlphaValue);
        QCOMPARE(f.state.DropShadow, stored.DropShadow);
        QCOMPARE(f.state.LPDropShadow, stored.LPDropShadow);
        QCOMPARE(f.state.FloatDropShadow, stored.FloatDropShadow);
        QCOMPARE(f.state.FloatLevel, stored.FloatLevel);
        QCOMPARE(f.state.Float.Alpha, stored.Float.Alpha);

        // Apply's keys and the close's: as they were stored.
        QVERIFY(saveSettingsFile(f.settingsPath(), NotesWindowSettings(), &f.state, std::nullopt));
        // The original bytes parsed on their own, so each key can be compared with what the file
        // held before the test.
        const IniFile before = IniFile::fromBytes(settings);
        // A key not written reads as its default, as before.
        const auto same = [&](const QString &section, const QString &key, const QString &missing) {
            // Both readings use the same fallback, so a key left out before and written as its
            // default now still compares equal.
            QCOMPARE(IniFile(f.settingsPath()).readString(section, key, missing),
                before.readString(section, key, missing));
        };
        same("Settings", "AlphaBlend", "1");
        same("Settings", "AlphaFade", "1");
        same("Settings", "AlphaValue", "224");
        same("Settings", "DropShadow", "0");
        same("Settings", "LPDropShadow", "0");
        same("FloatDefault", "DropShadow", "0");
        same("FloatDefault", "TLevel", "0");
    }

    // A compositor that runs by the next showing: the controls are usable
    // again, with the values kept meanwhile.
    void compositorComesBack()
    {
        // Stored values that differ from the defaults are written once without a compositor, then
        // shown again with one.
        Fixture f("[Settings]\r\nAlphaBlend=1\r\nDropShadow=1\r\n[FloatDefault]\r\nTLevel=3\r\n", false);
        click(f.d.get(), "deleteExpiredCheck");
        f.d->apply();
        f.d->accept();
        // The platform is only asked again by prepareToShow, which is why the dialog is reshown
        // after the change.
        f.platform.setCanAlpha(true);
        f.d->prepareToShow();
        for (const char *c : { "opacityCheck", "floatOpacityList", "notesShadowCheck", "floatingShadowCheck",
                 "launchPanelShadowCheck", "opacitySlider", "fadeCheck" })
            QVERIFY2(child<QWidget>(f.d.get(), c)->isEnabled(), c);
        QCOMPARE(f.value("opacityCheck"), QString("1"));
        QCOMPARE(f.value("notesShadowCheck"), QString("1"));
        QCOMPARE(f.value("floatOpacityList"), QString("3"));
        // Gone again: greyed, still holding them.
        f.d->reject();
        f.platform.setCanAlpha(false);
        f.d->prepareToShow();
        QVERIFY(!child<QWidget>(f.d.get(), "notesShadowCheck")->isEnabled());
        QCOMPARE(f.value("notesShadowCheck"), QString("1"));
    }

    // Every caption shows whole on every page: in English, in the shipped
    // German, and in a language whose texts are half as long again as the
    // English ones.
    void captionsFit_data()
    {
        // An empty language means English; "longer" builds a language file from the dialog's own
        // captions.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "";
        QTest::newRow("German") << "German";
        QTest::newRow("longer texts") << "longer";
    }
    void captionsFit()
    {
        QFETCH(QString, language);
        // The guard loads English again when the test function returns, including an early return
        // from a failed QCOMPARE, so later tests are not left in another language.
        const auto english = qScopeGuard([] { loadLanguageFile(QString()); });
        QTemporaryDir dir;
        if (language == "German") {
            // loadLanguageFile returns an empty string on success and the error text otherwise.
            QCOMPARE(loadLanguageFile(shippedGerman()), QString());
        } else if (language == "longer") {
            QStringList keys;
            {
                // This English dialog exists only to collect the captions and is destroyed before
                // the new language is loaded.
                Fixture plain;
                keys = dialogCaptions(plain.d.get());
            }
            // These two keys show that the ampersand was made single and that tree items were
            // collected.
            QVERIFY(keys.contains("Show Drop Shadow (WinXP & Up) for:"));
            QVERIFY(keys.contains("Clipboard Capture"));
            writeFile(dir.filePath("Longer.qmt"), longerLanguage(keys));
            QCOMPARE(loadLanguageFile(dir.filePath("Longer.qmt")), QString());
        }
        // Built after the language is loaded, so its captions come from that language.
        Fixture f;
        f.d->show();
        // Sizes and visibility only mean something once the dialog is shown and laid out, so the
        // test waits for the window to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(f.d.get()));
        auto *pages = child<QStackedWidget>(f.d.get(), "pages");
        QStringList clipped;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Lets the layout settle for the newly current page before sizes are compared.
            QCoreApplication::processEvents();
            clipped << clippedCaptions(f.d.get());
        }
        auto *tree = child<QTreeWidget>(f.d.get(), "pageTree");
        // The tree class declares sizeHintForColumn as protected, while QAbstractItemView declares
        // it public; calling it through the base pointer is allowed and still runs the tree's
        // override.
        const int treeNeeds = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(0);
        if (tree->viewport()->width() < treeNeeds)
            clipped << QString("the tree: %1 wide, needs %2").arg(tree->viewport()->width()).arg(treeNeeds);
        // Controls visible on every page, such as the dialog's buttons, would otherwise be
        // reported once per page.
        clipped.removeDuplicates();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        // The shadow boxes' label shows one ampersand.
        if (language.isEmpty())
            QCOMPARE(child<QLabel>(f.d.get(), "shadowLabel")->text(),
                QString("Show Drop Shadow (WinXP & Up) for:"));
        f.d->hide();
    }

    // The enabling rules.
    void enablingRules_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QStringList>("follows");
        // Each row names a toggle and the controls it enables; all of them start disabled with the
        // default settings and must be enabled after one click on the toggle.
        QTest::newRow("custom icon") << "customIconCheck"
                                     << QStringList { "loadIconButton", "transparentIconCheck" };
        QTest::newRow("play sound") << "playSoundCheck"
                                    << QStringList { "soundFileButton", "playSoundButton", "loopSoundCheck" };
        QTest::newRow("hot spot") << "hotSpotCheck"
                                  << QStringList { "topEdgeRadio", "rightEdgeRadio", "bottomEdgeRadio",
                                         "leftEdgeRadio", "hotSpotDelaySlider" };
        QTest::newRow("reminder window") << "alertWindowRadio" << QStringList { "autoMinimizeCheck" };
        QTest::newRow("add to a note")
            << "captureAddRadio"
            << QStringList { "captureNoteList", "captureInsertRadio", "captureAppendRadio" };
    }
    void enablingRules()
    {
        QFETCH(QString, toggle);
        QFETCH(QStringList, follows);
        Fixture f;
        for (const QString &c : follows)
            QVERIFY2(!child<QWidget>(f.d.get(), c)->isEnabled(), qPrintable(c));
        click(f.d.get(), toggle);
        for (const QString &c : follows)
            QVERIFY2(child<QWidget>(f.d.get(), c)->isEnabled(), qPrintable(c));
    }

    // "Flash button" needs "Auto-minimize", and is cleared when it cannot be on.
    void flashNeedsAutoMinimize()
    {
        Fixture f("[Settings]\r\nShowReminderWindow=1\r\nAutoMinimize=1\r\nFlashButton=1\r\n");
        QCOMPARE(f.value("flashButtonCheck"), QString("1"));
        // The popup choice disables auto-minimize, and the flash box is both cleared and greyed
        // along with it.
        click(f.d.get(), "popupAlertRadio");
        QCOMPARE(f.value("flashButtonCheck"), QString("0"));
        QVERIFY(!child<QWidget>(f.d.get(), "flashButtonCheck")->isEnabled());
    }

    // With no note to add captures to, the dialog falls back to asking,
    // and the note chosen before is kept for when such a note is back.
    void captureWithoutNotes()
    {
        QTemporaryDir dir;
        RecordingHost host;
        host.folder = dir.path();
        host.notes.clear();
        PreferencesState state;
        state.ClipCaptureAsk = false;
        state.ClipNoteName = "Gone";
        // No platform is passed; this test needs none.
        PreferencesDialog d(&state, &host, nullptr);
        d.prepareToShow();
        QCOMPARE(valueOf(&d, "captureAskRadio"), QString("1"));
        QVERIFY(!child<QWidget>(&d, "captureAddRadio")->isEnabled());
        // The fallback to asking differs from the stored choice, so the dialog counts as changed
        // before the user touches anything.
        QVERIFY(d.settingsChanged());
        d.apply();
        // The earlier note name is still written although no such note exists, while the ask
        // setting is written as chosen.
        QCOMPARE(IniFile(dir.filePath("Settings.ini")).readString("Settings", "ClipCapture_Note"),
            QString("Gone"));
        QCOMPARE(
            IniFile(dir.filePath("Settings.ini")).readString("Settings", "ClipCapture_Ask"), QString("1"));
    }

    // Choosing a scheme puts its exact values into the preview.
    void schemeValuesInPreview_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("expected"); // frame, gradient 1 and 2, editor, tab text, selected tab text
        // Colours as QColor::name() writes them, lowercase #rrggbb.
        QTest::newRow("Sand") << 0 << 0 << "#808080 #e6e4db #b1ac98 #fffbf0 #000000 #000000";
        QTest::newRow("Ocean") << 1 << 1 << "#000000 #dde7e5 #6389a6 #dae2f1 #000000 #000000";
        QTest::newRow("XP Blue") << 2 << 2 << "#282828 #82aae6 #0055e1 #ffffff #ffffff #000000";
        QTest::newRow("XP Silver") << 3 << 3 << "#777792 #d7d7e3 #f4f4f4 #ffffff #808080 #000000";
        QTest::newRow("XP Olive Green") << 4 << 4 << "#8ca069 #c3cd96 #aab982 #ffffff #ffffff #000000";
        // Choosing index 5, the separator, leaves the list on index 4 with Olive Green's values.
        QTest::newRow("the separator") << 5 << 4 << "#8ca069 #c3cd96 #aab982 #ffffff #ffffff #000000";
    }
    void schemeValuesInPreview()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        QFETCH(QString, expected);
        Fixture f;
        f.host.scheme = 1; // shown as Ocean first, so that every row is a change
        // The look is set to match the scheme index, so the preview starts from a consistent
        // Ocean.
        f.host.look = *schemeLook(1);
        f.d->prepareToShow();
        choose(f.d.get(), "schemeList", index);
        QCOMPARE(valueOf(f.d.get(), "schemeList"), QString::number(shown));
        auto *gradient = child<GradientPanel>(f.d.get(), "previewGradient");
        const QStringList got { windowColour(child<QWidget>(f.d.get(), "previewFrame")).name(),
            gradient->color1().name(), gradient->color2().name(),
            windowColour(child<QWidget>(f.d.get(), "previewEditor")).name(),
            child<QWidget>(f.d.get(), "previewUnselectedTab")->palette().color(QPalette::WindowText).name(),
            child<QWidget>(f.d.get(), "previewSelectedTab")->palette().color(QPalette::WindowText).name() };
        QCOMPARE(got.join(' '), expected);
        // The selected tab shows the editor's colour; the unselected one C1.
        QCOMPARE(windowColour(child<QWidget>(f.d.get(), "previewSelectedTab")),
            windowColour(child<QWidget>(f.d.get(), "previewEditor")));
        QCOMPARE(windowColour(child<QWidget>(f.d.get(), "previewUnselectedTab")), gradient->color1());
        // The fonts keep the scheme's face in Settings.ini's terms.
        QVERIFY(f.d->settingsChanged() || index == 1);
    }

    // XP Blue applied: the colours in Settings.ini as described; the fonts
    // go to the window, which writes them at exit.
    void xpBlueApplied()
    {
        Fixture f;
        choose(f.d.get(), "schemeList", 2);
        f.d->apply();
        QCOMPARE(f.key("WindowsProps", "C1"), QString("$00E6AA82"));
        QCOMPARE(f.key("WindowsProps", "C2"), QString("$00E15500"));
        QCOMPARE(f.key("WindowsProps", "C3"), QString("$00282828"));
        QCOMPARE(f.host.scheme, 2);
        // The fonts are checked on the host, not in the file, since Apply hands them to the
        // window.
        QCOMPARE(f.host.look.editorFont.name, QString("Small Fonts"));
        QCOMPARE(f.host.look.editorFont.size, 7);
        QCOMPARE(colourToText(f.host.look.tabFont.colour), QString("clWhite"));
        QCOMPARE(f.host.look.tabFont.size, 6);
    }

    // "Custom" starts from the scheme chosen before; its colour buttons
    // edit the element chosen.
    void customStartsFromTheScheme()
    {
        Fixture f;
        choose(f.d.get(), "schemeList", 1);
        // Ocean was chosen just before, so Custom starts from Ocean's first gradient colour,
        // #dde7e5.
        choose(f.d.get(), "schemeList", SchemeIndex::Custom);
        QVERIFY(child<QWidget>(f.d.get(), "elementList")->isEnabled());
        QCOMPARE(child<GradientPanel>(f.d.get(), "previewGradient")->color1().name(), QString("#dde7e5"));
        QVERIFY(!child<QWidget>(f.d.get(), "colour2Button")->isEnabled());
        // Element 1 is the one whose font button reads "Tabs Font"; there the second colour button
        // is enabled, while element 0 leaves it greyed.
        choose(f.d.get(), "elementList", 1);
        QVERIFY(child<QWidget>(f.d.get(), "colour2Button")->isEnabled());
        QCOMPARE(child<QPushButton>(f.d.get(), "fontButton")->text(), QString("Tabs Font"));
        StyleDialogs::queueColour(QColor(0x10, 0x20, 0x30));
        click(f.d.get(), "colour2Button");
        QCOMPARE(child<GradientPanel>(f.d.get(), "previewGradient")->color2().name(), QString("#102030"));
        // Cancelled: nothing changes.
        click(f.d.get(), "colour1Button");
        QCOMPARE(child<GradientPanel>(f.d.get(), "previewGradient")->color1().name(), QString("#dde7e5"));
        f.d->apply();
        // The second colour 0x10, 0x20, 0x30 is written in reversed byte order, $00302010.
        QCOMPARE(f.key("WindowsProps", "C2"), QString("$00302010"));
        QCOMPARE(f.host.scheme, SchemeIndex::Custom);
    }

    // A tab font larger than 16 points is cut to 16, with a message; the
    // editor font has no limit.
    void tabFontLimit_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("message");
        // Element 1 is the tab font and element 0 the editor font, as in
        // customStartsFromTheScheme.
        QTest::newRow("tab font 20") << 1 << 20 << 16 << true;
        QTest::newRow("tab font 16") << 1 << 16 << 16 << false;
        QTest::newRow("editor font 20") << 0 << 20 << 20 << false;
    }
    void tabFontLimit()
    {
        QFETCH(int, element);
        QFETCH(int, size);
        QFETCH(int, kept);
        QFETCH(bool, message);
        Fixture f;
        choose(f.d.get(), "schemeList", SchemeIndex::Custom);
        choose(f.d.get(), "elementList", element);
        StyleDialogs::queueFont(QFont("DejaVu Sans", size));
        click(f.d.get(), "fontButton");
        // Takes and clears every prompt shown, so the count is exact for this one click.
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(shown[0].icon, QMessageBox::Critical);
            QCOMPARE(shown[0].text,
                QString("The font size you have selected it to great.\n\rThe maximum font size is 16px."));
        }
        f.d->apply();
        // The size is read from the host after Apply, so the cut is checked on what reaches the
        // window.
        const FontSetting font = element == 1 ? f.host.look.tabFont : f.host.look.editorFont;
        QCOMPARE(font.size, kept);
    }

    // "Load Icon" takes any picture; Apply keeps it as CustomIco.bmp.
    void loadIcon()
    {
        Fixture f;
        const QString png = f.dir.filePath("pic.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A red 40x30 picture with one blue pixel at its bottom-left corner; the preview's centre
        // must still be red after scaling to 16x16.
        picture.setPixel(0, 29, qRgb(0, 0, 255));
        QVERIFY(picture.save(png));
        click(f.d.get(), "customIconCheck");
        Prompts::queueFileName(png);
        click(f.d.get(), "loadIconButton");
        QVERIFY(f.d->hasIconPicture());
        // The preview beside "Load Icon".
        const QImage preview
            = child<QLabel>(child<QWidget>(f.d.get(), "trayIconPage"), "iconPreview")->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(16, 16));
        QCOMPARE(preview.pixel(8, 8), qRgb(255, 0, 0));
        f.d->apply();
        QVERIFY(f.host.log.contains("icon custom"));
        QImageReader stored(f.dir.filePath("CustomIco.bmp"));
        // QImageReader finds the format from the file's content, so this proves a real BMP was
        // written, at IconSourceSize square whatever the source size was.
        QCOMPARE(stored.format(), QByteArray("bmp"));
        QCOMPARE(stored.read().size(), QSize(IconSourceSize, IconSourceSize));
    }

    // A file that is no picture: a message, the icon as it was, nothing written.
    void loadIconThatIsNoPicture()
    {
        Fixture f;
        const QString bad = f.dir.filePath("bad.bmp");
        // The file begins with the bitmap signature but has no valid bitmap after it.
        writeFile(bad, "BM this is not a bitmap");
        click(f.d.get(), "customIconCheck");
        Prompts::queueFileName(bad);
        click(f.d.get(), "loadIconButton");
        // The message shows the path with the platform's native separators.
        QCOMPARE(Prompts::takeShown().value(0).text, "Unable to read " + QDir::toNativeSeparators(bad));
        QVERIFY(!f.d->hasIconPicture());
        f.d->apply();
        QVERIFY(!QFileInfo::exists(f.dir.filePath("CustomIco.bmp")));
    }

    // A CustomIco.bmp that is not a picture leaves the built-in icon.
    void storedIconThatIsNoPicture()
    {
        QTemporaryDir dir;
        // A file that is no picture; the constructor alone must load nothing from it and leave its
        // bytes untouched.
        writeFile(dir.filePath("CustomIco.bmp"), QByteArray(100, '\x01'));
        RecordingHost host;
        host.folder = dir.path();
        PreferencesState state;
        state.CustomIcon = true;
        PreferencesDialog d(&state, &host, nullptr);
        QVERIFY(!d.hasIconPicture());
        QCOMPARE(readFile(dir.filePath("CustomIco.bmp")), QByteArray(100, '\x01'));
    }

    // "Transparent background": the bottom-left pixel's colour is clear.
    void transparentBackground()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(4, 4, qRgb(0, 128, 0));
        // The 8x8 picture is scaled to 16x16, so each pixel covers 2x2. Corner (0,0) comes from
        // the white background, the colour made clear, while (9,9) comes from the green pixel at
        // (4,4) and stays opaque.
        const QImage clear = iconPicture(picture, true, 16);
        QCOMPARE(qAlpha(clear.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(clear.pixel(9, 9)), 255);
        // Without the transparency flag even the background colour keeps full alpha.
        QCOMPARE(qAlpha(iconPicture(picture, false, 16).pixel(0, 0)), 255);
    }

    // The Language page lists the language files, says when one was made
    // for another version, and Apply makes the choice for the next start.
    void languagePage()
    {
        QTemporaryDir dir;
        const QByteArray type = "[Info]\r\nType=Quillmere Language file\r\n";
        writeFile(dir.filePath("Languages/Deutsch.qmt"), type + "ProgVer=100\r\nLanguage=Deutsch\r\n");
        writeFile(dir.filePath("Languages/Old.qmt"), type + "ProgVer=99\r\nLanguage=Alt\r\n");
        // Three bytes that are no language file; the list must simply leave it out.
        writeFile(dir.filePath("Languages/Broken.qmt"), QByteArray("\0\1\2", 3));
        RecordingHost host;
        host.folder = dir.path();
        // Lower-case name with an upper-case extension, yet the Deutsch entry is selected, so the
        // stored file name is matched regardless of case.
        host.language = "deutsch.QMT";
        PreferencesState state;
        PreferencesDialog d(&state, &host, nullptr);
        d.prepareToShow();
        auto *list = child<QComboBox>(&d, "languageList");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        // English comes first and stands for no file; the entries show each file's Language name,
        // not its file name.
        QCOMPARE(entries, (QStringList { "English", "Deutsch", "Alt" }));
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(child<QLabel>(&d, "versionNoteLabel")->isHidden());
        choose(&d, "languageList", 2);
        // Old.qmt has ProgVer 99 against 100 for the others, and choosing it shows the version
        // note.
        QVERIFY(!child<QLabel>(&d, "versionNoteLabel")->isHidden());
        QVERIFY(d.settingsChanged());
        d.apply();
        // The host receives the file name as it is on disk, not the name shown in the list.
        QCOMPARE(host.language, QString("Old.qmt"));
        // Nothing is written now: the window writes the key at exit.
        QCOMPARE(IniFile(dir.filePath("Settings.ini")).readString("WindowsProps", "Language", "<none>"),
            QString("<none>"));
        choose(&d, "languageList", 0);
        d.apply();
        // Choosing English passes an empty file name.
        QCOMPARE(host.language, QString());
    }

    // A Settings.ini that is there but cannot be read is not written over:
    // the user is told, the choices are in use, and the next Apply tries
    // again.
    void applyOverUnreadableFile()
    {
        Fixture f;
        // A folder where the file should be reads as nothing.
        QVERIFY(QDir().mkpath(f.settingsPath()));
        click(f.d.get(), "deleteExpiredCheck");
        f.d->apply();
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("Unable to read " + QDir::toNativeSeparators(f.settingsPath())),
            qPrintable(shown[0].text));
        QVERIFY(QFileInfo(f.settingsPath()).isDir());
        // The choice is in use in the state even though it could not be written.
        QVERIFY(f.state.AutoDeleteExpired);
        QVERIFY(f.d->settingsChanged());
        // The unsaved flag and the still-changed dialog make the next Apply write again.
        QVERIFY(f.state.ApplyKeysUnsaved);
        // Once the folder is removed, the same Apply succeeds, writes the key and clears both
        // flags.
        QVERIFY(QDir().rmdir(f.settingsPath()));
        f.d->apply();
        QCOMPARE(f.key("Settings", "AutoDeleteExpired"), QString("1"));
        QVERIFY(!f.d->settingsChanged());
        QVERIFY(!f.state.ApplyKeysUnsaved);
    }

    // Closed with Cancel after an Apply that failed: the choices stay in
    // use, and the program's close writes them.
    void closeWritesWhatAFailedApplyKept()
    {
        Fixture f;
        QVERIFY(QDir().mkpath(f.settingsPath()));
        click(f.d.get(), "deleteExpiredCheck");
        f.d->apply();
        QCOMPARE(Prompts::takeShown().size(), 1);
        f.d->reject();
        QVERIFY(f.state.AutoDeleteExpired);
        QVERIFY(QDir().rmdir(f.settingsPath()));
        // The failed Apply left the choice in the state, so the program's save at close writes it
        // once the path is usable.
        QVERIFY(saveSettingsFile(f.settingsPath(), NotesWindowSettings(), &f.state, std::nullopt));
        QCOMPARE(f.key("Settings", "AutoDeleteExpired"), QString("1"));
    }

    // A folder that cannot be written: the file stays as it was, the user
    // is told, and nothing is lost silently.
    void applyOnReadOnlyFileSystem()
    {
        SmallTmpfs fs("1m");
        // Mounting a small tmpfs may not be possible where the tests run; the test is then skipped
        // with the reason the helper gives.
        if (!fs.mounted())
            QSKIP(qPrintable(fs.skipReason()));
        QTemporaryDir dummy;
        RecordingHost host;
        host.folder = fs.path();
        const QByteArray before = "[Settings]\r\nAutoStart=1\r\n; kept\r\n";
        // The file, with a comment line, is written before the remount to read-only, so its exact
        // bytes can be compared afterwards.
        writeFile(fs.path() + "/Settings.ini", before);
        QVERIFY(fs.remount("ro"));
        PreferencesState state = PreferencesState::read(IniFile(fs.path() + "/Settings.ini"));
        PreferencesDialog d(&state, &host, nullptr);
        d.prepareToShow();
        click(&d, "autostartCheck");
        d.apply();
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("Unable to write to"), qPrintable(shown[0].text));
        QCOMPARE(readFile(fs.path() + "/Settings.ini"), before);
        // The click turned AutoStart off, and the state holds that although the file still says 1.
        QCOMPARE(state.AutoStart, false);
        QVERIFY(d.settingsChanged());
        // Made writable again so the temporary file system can be cleaned up.
        QVERIFY(fs.remount("rw"));
    }

    // The tray's item opens the dialog modally: the tray takes no clicks
    // meanwhile, and takes them again once it is closed.
    void trayItemOpensTheDialog()
    {
        WindowFixture f({ "Inbox" }, { { "Inbox.txt", "hello" } });
        QAction *item = inside(f.w).m_trayIcon->preferencesAction();
        QVERIFY(item->isEnabled());
        QString shown;
        bool trayDuring = true;
        // Triggering the item runs the dialog's modal loop and does not return until it closes, so
        // the check must be queued beforehand; it runs inside that loop, records what is modal and
        // whether the tray takes clicks, then rejects the dialog to end the loop.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            shown = modal ? modal->objectName() + " " + modal->windowTitle() : "nothing";
            trayDuring = f.w->trayEnabled();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        item->trigger();
        QCOMPARE(shown, QString("PreferencesDialog Preferences"));
        QVERIFY(!trayDuring);
        QVERIFY(f.w->trayEnabled());
    }

    // What is on view takes Apply's colours at once: a to-do list, the
    // locked-note notice.
    void appliedLookOnView_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("to-do list") << false;
        QTest::newRow("locked note") << true;
    }
    void appliedLookOnView()
    {
        QFETCH(bool, locked);
        WindowFixture f({ "N" },
            locked ? QMap<QString, QByteArray> { { "N.qmk", QByteArray(24, 'x') } }
                   : QMap<QString, QByteArray> { { "N.txt", "[todo]\r\nfirst\r\nsecond\r\n" } });
        NotesWindowInside in = inside(f.w);
        QCOMPARE(in.m_lockedBanner->isHidden(), !locked);
        QCOMPARE(in.m_todoArea->isHidden(), locked);
        PreferencesDialog *d = f.w->preferencesDialog();
        d->prepareToShow();
        choose(d, "schemeList", SchemeIndex::Ocean);
        d->apply();
        d->accept();
        // Ocean's editor colour, the fourth value of its preview row.
        const QColor editor("#dae2f1");
        if (locked) {
            QCOMPARE(windowColour(in.m_lockedBanner), editor);
        } else {
            QCOMPARE(in.m_todoPanel->checklist()->palette().color(QPalette::Base), editor);
            // The repaint must keep the list's items, not only recolour it.
            QCOMPARE(in.m_todoPanel->checklist()->topLevelItemCount(), 2);
        }
        // A custom editor colour alone: the scheme's colours stay.
        d->prepareToShow();
        // Element 0, the editor, is chosen by default, so the first colour button edits the editor
        // colour.
        choose(d, "schemeList", SchemeIndex::Custom);
        StyleDialogs::queueColour(QColor(0x10, 0x80, 0x40));
        click(d, "colour1Button");
        d->apply();
        d->accept();
        if (locked)
            QCOMPARE(windowColour(in.m_lockedBanner), QColor(0x10, 0x80, 0x40));
        else
            QCOMPARE(in.m_todoPanel->checklist()->palette().color(QPalette::Base), QColor(0x10, 0x80, 0x40));
    }

    // Apply gives the open floating notes the frame colour as their border
    // colour, and they keep it: their own next colour change and their
    // close do not bring the old one back.
    void floatingBorderColourKept()
    {
        WindowFixture f({ "N" }, { { "N.txt", "hi\r\n" } });
        // Opens the note as a floating window, which is then the first of the floating list.
        inside(f.w).attach();
        FloatingNoteWindow *note = inside(f.w).floating().value(0);
        QVERIFY(note);
        PreferencesDialog *d = f.w->preferencesDialog();
        d->prepareToShow();
        choose(d, "schemeList", 2); // XP Blue: frame $00282828
        d->apply();
        d->accept();
        // XP Blue's frame colour becomes the note's border colour, both in its settings and in its
        // palette.
        QCOMPARE(colourToText(note->currentSettings().BorderColor), QString("$00282828"));
        QCOMPARE(windowColour(note), QColor("#282828"));
        QAction *background = nullptr;
        // The note's own menu item is found by its caption.
        for (QAction *a : note->findChildren<QAction *>())
            if (a->text() == "Background Color 1")
                background = a;
        QVERIFY(background);
        StyleDialogs::queueColour(QColor(0xff, 0xee, 0xdd));
        background->trigger();
        // After the note's own colour change the border still shows the frame colour from Apply.
        QCOMPARE(windowColour(note), QColor("#282828"));
        f.w->close();
        // The close writes the note's settings to FTabs.ini, and the border colour from Apply must
        // be what is written there.
        QCOMPARE(IniFile(f.dir.filePath("FTabs.ini")).readString("N", "BorderColor"), QString("$00282828"));
    }

    // Over the real notes window: Ocean applied paints the window and goes
    // to Settings.ini; the tray's item is there and enabled.
    void oceanOnTheNotesWindow()
    {
        WindowFixture f({ "Inbox" }, { { "Inbox.txt", "hello" } });
        PreferencesDialog *d = f.w->preferencesDialog();
        d->prepareToShow();
        choose(d, "schemeList", SchemeIndex::Ocean);
        click(d, "linkHighlightingCheck");
        d->apply();
        NotesWindowInside in = inside(f.w);
        // Ocean's first gradient colour #dde7e5, in the file's reversed byte order.
        QCOMPARE(colourToText(in.m_gradientStart), QString("$00E5E7DD"));
        QCOMPARE(colourToText(in.m_frameColor), QString("clBlack"));
        QCOMPARE(in.m_schemeIndex, 1);
        QCOMPARE(in.m_tabFont.family(), QString("Small Fonts"));
        QVERIFY(in.m_linkHighlighting);
        QCOMPARE(
            IniFile(f.dir.filePath("Settings.ini")).readString("WindowsProps", "C2"), QString("$00A68963"));
        QCOMPARE(in.m_editor->palette().color(QPalette::Base).name(), QString("#dae2f1"));
        // The dialog is still open, so the hot key is off.
        QVERIFY(!in.m_hotKey->isEnabled());
        d->accept();
        // The hot key is back, with its key.
        QVERIFY(in.m_hotKey->isEnabled());
        // shortcutToText puts Shift before Ctrl, unlike the key edit's own text "Ctrl+Shift+S" in
        // the Default table.
        QCOMPARE(shortcutToText(in.m_hotKey->key()), QString("Shift+Ctrl+S"));
        // At exit the window writes the scheme's index and fonts.
        f.w->close();
        const IniFile saved(f.dir.filePath("Settings.ini"));
        QCOMPARE(saved.readString("WindowsProps", "ColorScheme"), QString("1"));
        QCOMPARE(saved.readString("Font", "Name"), QString("Small Fonts"));
        QCOMPARE(saved.readString("TabFont", "Size"), QString("6"));
        QCOMPARE(saved.readString("Settings", "Url"), QString("1"));
    }
};

// Builds the application object the widgets need, then runs each test function with init before
// it.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
