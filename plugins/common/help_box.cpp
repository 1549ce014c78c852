#include "common/help_box.h"

#include <cstring>

#include "platform/prompt.h"

namespace toolcommon {

int ShowHelpBox(const char* caption, const char* text) {
    QObject* owner = platform::mainWindow();
    if (!owner) return 0;
    return platform::messageBox(owner, text ? text : "", caption ? caption : "", MB_OK | MB_ICONINFORMATION);
}

const tHelpText* FindHelpText(const tHelpText* table, int count, const char* proc) {
    if (!table || !proc) return nullptr;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(table[i].proc, proc) == 0) return &table[i];
    return nullptr;
}

DWORD ShowHelpText(const tHelpText* help) {
    return help ? static_cast<DWORD>(ShowHelpBox(help->title, help->text)) : 0;
}

}  // namespace toolcommon
