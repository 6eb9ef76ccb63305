#pragma once

#include "core/floating/float_settings.h"
#include "core/text/text_codec.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class LinkLabel;
class ModalHost;
class Platform;
class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QTimer;
class GradientPanel;

// What a floating window needs of the program, given by the notes window.
struct FloatingHost
{
    ModalHost *modal = nullptr;
    Platform *platform = nullptr;
    QString ftabsPath;
    FloatDefaults defaults;
    // The note's plain file.
    std::function<QString(const QString &name)> notePath;
    // Writes an inline edit of the note ("\n" line breaks) in the encoding
    // its file was read in (UTF-8 when a character does not fit) and gives
    // it to the notes window's editor when it shows that note; false with
    // *error when it could not be written.
    std::function<bool(const QString &name, const QString &text, TextEncoding encoding, QString *error)>
        writeNoteText;
    // Brings the note up in the notes window (nothing when it is gone).
    std::function<void(const QString &name)> showNote;
    // Puts the floating windows that ask for it into the topmost layer.
    std::function<void()> updateTopMosts;
};

// One note on the desktop: a small borderless window showing the note's
// text read-only with its links, under an optional title, with looks and
// place of its own kept in the note's FTabs.ini section. Double-clicking the
// text edits it in place.
class FloatingNoteWindow : public QWidget
{
    Q_OBJECT
public:
    FloatingNoteWindow(const FloatingHost &host, const QString &noteName);
    ~FloatingNoteWindow() override;

    // Size, place, looks and switches from the note's section, or the
    // defaults; once, before the window is placed and shown.
    void loadSettings();

    QString noteName() const { return m_noteName; }
    // The note was renamed: caption, title and the section's name follow.
    void renameNote(const QString &newName);
    // The note's text as the notes window holds it ("\n" or CR LF breaks).
    void setNoteText(const QString &text);
    // The note's text again from its file.
    void reloadFromFile();
    // Its text is open for editing on the desktop.
    bool isEditing() const;
    // Commits and hides the inline editor: the window or the program lost
    // the focus.
    void commitEdit();
    // Its note is deleted: gone without writing its section.
    void destroyWithoutSaving();

    // Closed and waiting to be freed: no longer on the desktop, so no longer
    // in the registry.
    bool closed() const { return m_closed; }
    bool alwaysOnTop() const;
    // After a change of the screen's size: the same fractions of it.
    void followScreenSize(QSize screen);
    // The opacity the window has when not editing.
    int alpha() const { return m_alpha; }
    // The border colour, as the colour scheme's frame colour gives it.
    void setBorderColour(const QColor &colour);
    FloatSettings currentSettings() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    friend struct FloatingWindowInside;
    class Grip;

    void buildMenus();
    void lockGrips(bool locked);
    void applySettings(const FloatSettings &s);
    void applyLinkStyle();
    void layoutChildren();
    void applyAutoHeight();
    void setOpacityValue(int alpha);
    bool startMove(QPoint globalPos);
    void recomputeRelative();
    void openEditor();
    void dropEdit();
    bool writeSection();
    void saveOnClose();
    void setTitleShown(bool on);
    void chooseColour(QColor *target);
    void chooseFont();
    void openPendingLink();
    void showOpacityItems();

    FloatingHost m_host;
    QString m_noteName;
    // The link a left click armed; opened when m_linkTimer fires after the
    // release, unless a double click or a menu came first.
    QString m_pendingLink;
    // The link the link menu acts on.
    QString m_menuLink;
    // The encoding the inline editor's text was read in.
    TextEncoding m_editEncoding = TextEncoding::Utf8;
    double m_relativeLeft = 0;
    double m_relativeTop = 0;

    // Null until built: the event filter sees the panel's child events
    // while the later members are still being made.
    GradientPanel *m_background = nullptr;
    LinkLabel *m_titleLabel = nullptr;
    LinkLabel *m_textLabel = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QList<Grip *> m_grips;
    // Fits the height to the text once the window is shown.
    QTimer *m_autoHeightTimer = nullptr;
    // Opens the armed link a moment after the release.
    QTimer *m_linkTimer = nullptr;
    // The text was released since the link was armed.
    bool m_linkReleased = false;

    // The right click's menus: on the window, on a link.
    QMenu *m_windowMenu = nullptr;
    QMenu *m_linkMenu = nullptr;
    QAction *m_alwaysOnTopAction = nullptr, *m_autoHeightAction = nullptr, *m_lockPositionAction = nullptr,
            *m_hideFromAltTabAction = nullptr, *m_showTitleAction = nullptr,
            *m_urlHighlightingAction = nullptr;
    QAction *m_backgroundColour1Action = nullptr, *m_backgroundColour2Action = nullptr,
            *m_titleColourAction = nullptr, *m_borderColourAction = nullptr, *m_fontAction = nullptr,
            *m_closeAction = nullptr;
    QAction *m_openLinkAction = nullptr, *m_openLinkInNewBrowserAction = nullptr, *m_copyLinkAction = nullptr;
    QMenu *m_opacityMenu = nullptr;
    QActionGroup *m_opacityGroup = nullptr;
    QList<QAction *> m_opacityItems;

    QColor m_plain, m_colour1, m_colour2, m_titleColour, m_border, m_fontColour;
    int m_alpha = 255;
    int m_keptAlpha = 255;
    bool m_noSave = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_committing = false;
    // A move or resize driven by the mouse here when the window system does
    // not take it over.
    QPoint m_dragOffset;
    bool m_dragging = false;
};
