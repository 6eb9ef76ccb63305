/*
 * Holds the custom tray icon's picture between loading and writing it, in two pairs: the picture
 * on view with its unwritten flag, and the picture last applied with its own flag. Load Icon
 * replaces the picture on view. commitApplied copies it to the applied pair and revertToApplied
 * copies it back. The two save methods write whichever pair is still flagged, clearing a flag only
 * after a successful write. load and store move the three check boxes to and from
 * PreferencesState; the picture never goes through it.
 */
#include "gui/preferences/tray_icon_page.h"

#include "core/settings/preferences_state.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TrayIconPage::TrayIconPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("trayIconPage"));
    auto *group = named(new QGroupBox, "customIconGroup");
    m_customIconCheck = checkBox("customIconCheck", "Use custom Icon");
    m_loadIconButton = named(new QPushButton(translatedCaption("Load Icon")), "loadIconButton");
    m_iconPreview = named(new QLabel, "iconPreview");
    // Two pixels more than the picture, so the box frame fits around it.
    m_iconPreview->setFixedSize(IconPreviewSize + 2, IconPreviewSize + 2);
    m_iconPreview->setFrameShape(QFrame::Box);
    m_iconPreview->setAlignment(Qt::AlignCenter);
    m_transparentIconCheck = checkBox("transparentIconCheck", "Transparent background");
    auto *g = new QGridLayout(group);
    g->addWidget(m_customIconCheck, 0, 0, 1, 2);
    g->addWidget(m_iconPreview, 1, 0);
    g->addWidget(m_loadIconButton, 1, 1, Qt::AlignLeft);
    g->addWidget(m_transparentIconCheck, 2, 0, 1, 2);
    m_hideTrayIconCheck = checkBox("hideTrayIconCheck", "Hide Systray Icon when Launch Panel is visible");
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(m_hideTrayIconCheck);
    v->addStretch(1);

    watchClicks();
    connect(m_customIconCheck, &QCheckBox::toggled, this, &TrayIconPage::updateCustomIconControls);
    connect(m_transparentIconCheck, &QCheckBox::toggled, this, &TrayIconPage::updateIconPreview);
    connect(m_loadIconButton, &QPushButton::clicked, this, &TrayIconPage::loadIcon);
}

void TrayIconPage::readStoredPicture(const QString &path)
{
    // A missing file leaves the current picture. Either way the applied picture matches it and
    // neither flag is set, since it came from disk.
    if (QFileInfo::exists(path))
        m_picture = loadIconPicture(path);
    m_appliedPicture = m_picture;
}

void TrayIconPage::load(const PreferencesState &p)
{
    m_customIconCheck->setChecked(p.CustomIcon);
    m_transparentIconCheck->setChecked(p.IconTransparent);
    // Called directly because setChecked emits toggled only when the state changes; a loaded value
    // equal to the shown one would otherwise leave the enabling and the preview stale.
    updateCustomIconControls();
    updateIconPreview();
    m_hideTrayIconCheck->setChecked(p.HideSysIcon);
}

void TrayIconPage::store(PreferencesState &p) const
{
    p.CustomIcon = m_customIconCheck->isChecked();
    p.IconTransparent = m_transparentIconCheck->isChecked();
    p.HideSysIcon = m_hideTrayIconCheck->isChecked();
}

QIcon TrayIconPage::trayIcon() const
{
    // Follows the check boxes as they stand now, not what was last stored.
    return m_customIconCheck->isChecked() ? customTrayIcon(m_picture, m_transparentIconCheck->isChecked())
                                          : QIcon();
}

bool TrayIconPage::savePictureIfNew(const QString &path, QString *error)
{
    if (!m_pictureNew)
        return true;
    // On failure the flag stays set, so a later call tries again.
    if (!saveIconPicture(path, m_picture, error))
        return false;
    m_pictureNew = false;
    return true;
}

bool TrayIconPage::saveAppliedPictureIfNew(const QString &path, QString *error)
{
    if (!m_appliedPictureNew)
        return true;
    if (!saveIconPicture(path, m_appliedPicture, error))
        return false;
    m_appliedPictureNew = false;
    // The picture on view was written too, unless another was loaded since.
    if (m_picture.cacheKey() == m_appliedPicture.cacheKey())
        m_pictureNew = false;
    return true;
}

void TrayIconPage::commitApplied()
{
    m_appliedPicture = m_picture;
    m_appliedPictureNew = m_pictureNew;
}

void TrayIconPage::revertToApplied()
{
    m_picture = m_appliedPicture;
    m_pictureNew = m_appliedPictureNew;
}

void TrayIconPage::updateCustomIconControls()
{
    m_loadIconButton->setEnabled(m_customIconCheck->isChecked());
    m_transparentIconCheck->setEnabled(m_customIconCheck->isChecked());
}

void TrayIconPage::updateIconPreview()
{
    const QImage preview = iconPicture(m_picture, m_transparentIconCheck->isChecked(), IconPreviewSize);
    // Without a picture the preview is empty.
    m_iconPreview->setPixmap(preview.isNull() ? QPixmap() : QPixmap::fromImage(preview));
}

void TrayIconPage::loadIcon()
{
    const QString file = Prompts::openFileName(window(), translatedCaption("Load Icon"), QString(),
        translatedCaption("Pictures")
            + QStringLiteral(" (*.bmp *.png *.ico *.jpg *.jpeg *.gif *.xpm *.svg);;")
            + translatedCaption("All files") + QStringLiteral(" (*)"));
    // An empty name is a cancelled dialog.
    if (file.isEmpty())
        return;
    QString error;
    const QImage picture = loadIconPicture(file, &error);
    if (picture.isNull()) {
        // The icon stays as it was.
        Prompts::error(window(), error);
        return;
    }
    m_picture = picture;
    // Flagged so savePictureIfNew writes it; the applied pair keeps the old picture until
    // commitApplied.
    m_pictureNew = true;
    updateIconPreview();
    emit changed();
}
