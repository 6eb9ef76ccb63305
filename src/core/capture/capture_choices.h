#pragma once

#include <QString>

class IniFile;

// The capture dialog's remembered choices ([Clipboard_Capture]): a new note
// or an existing one, insert or append, and the note last chosen.
struct CaptureChoices
{
    bool CreateNew = false;
    bool InsertText = false;
    QString Note;

    static CaptureChoices read(const IniFile &ini);
    void write(IniFile &ini) const;

    friend bool operator==(const CaptureChoices &, const CaptureChoices &) = default;
};
