#pragma once

#include "gui/preferences/preferences_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The "Clipboard Capture" page: whether capture is on, and whether captured
// text is asked about or added to a note, at its end or its beginning.
class CapturePage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit CapturePage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // The notes captured text may be added to, anew; the one chosen stays
    // chosen, else storedName. With no such note, the choice falls back to
    // asking (a change).
    void fillNotes(const QStringList &choices, const QString &storedName);
    bool hasNotes() const;

private:
    // Enabling rule of the capture box and its choices; also runs when the
    // program sets them.
    void updateCaptureControls();

    QCheckBox *m_captureCheck;
    QLabel *m_captureActionLabel;
    QRadioButton *m_captureAskRadio, *m_captureAddRadio;
    QComboBox *m_captureNoteList;
    QRadioButton *m_captureAppendRadio, *m_captureInsertRadio;
};
