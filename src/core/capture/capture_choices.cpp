#include "core/capture/capture_choices.h"

#include "core/settings/settings_table.h"

namespace {

template <typename Choices, typename Visit> void forEachKey(Choices &c, Visit &&visit)
{
    namespace C = SettingKeys::ClipboardCapture;
    visit(C::CreateNew, c.CreateNew);
    visit(C::InsertText, c.InsertText);
    visit(C::Note, c.Note);
}

} // namespace

CaptureChoices CaptureChoices::read(const IniFile &ini)
{
    CaptureChoices c;
    forEachKey(c, SettingsTableReader(ini, QRect(), [] { return QSize(); }));
    return c;
}

void CaptureChoices::write(IniFile &ini) const
{
    forEachKey(*this, SettingsTableWriter(ini));
}
