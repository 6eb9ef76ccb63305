#pragma once

#include "gui/preferences/preferences_page.h"

#include <QIcon>
#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;

// The "Systray Icon" page: the custom icon, its picture and preview, and
// hiding the tray icon while the launch panel shows. The picture is kept
// here until Apply writes it; Cancel goes back to the one last applied.
class TrayIconPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit TrayIconPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // The picture of CustomIco.bmp, when there is one; a file that is no
    // picture is left alone.
    void readStoredPicture(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    // The icon the tray shows: a null icon for the built-in one.
    QIcon trayIcon() const;
    // Writes a picture loaded since the last write; false with *error set
    // when it cannot be written.
    bool savePictureIfNew(const QString &path, QString *error);
    // The close: writes the picture last applied when its Apply could not;
    // false with *error set when it still cannot be written.
    bool saveAppliedPictureIfNew(const QString &path, QString *error);
    // Applied: Cancel goes back to this picture from now on.
    void commitApplied();
    void revertToApplied();

private:
    // Enabling rule of the custom icon box; also runs when the program sets it.
    void updateCustomIconControls();
    void updateIconPreview();
    void loadIcon();

    // The custom icon's picture: loaded from CustomIco.bmp or by "Load Icon".
    QImage m_picture;
    bool m_pictureNew = false;
    // The picture as last applied (written or still to be written), which
    // Cancel goes back to.
    QImage m_appliedPicture;
    bool m_appliedPictureNew = false;

    QCheckBox *m_customIconCheck;
    QPushButton *m_loadIconButton;
    QLabel *m_iconPreview;
    QCheckBox *m_transparentIconCheck;
    QCheckBox *m_hideTrayIconCheck;
};
