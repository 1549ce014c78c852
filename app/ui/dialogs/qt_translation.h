// The language table's view of a Qt window: its title and every descendant
// widget whose object name is a number (the control's resource id; static
// texts without an id of their own carry 65535).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/language/translatable.h"

class CLanguageTable;
class QWidget;

namespace qlm {

class CQtTranslatableWindow : public ITranslatableWindow {
public:
    explicit CQtTranslatableWindow(QWidget* window);
    ~CQtTranslatableWindow() override;

    void SetCaption(const std::string& caption) override;
    std::vector<ITranslatableControl*> Controls() override;

private:
    QWidget* window_;
    std::vector<std::unique_ptr<ITranslatableControl>> controls_;
};

}  // namespace qlm

// Translates the window's caption and controls with the branch (nothing
// without a table).
void TranslateWidget(CLanguageTable* table, QWidget* window, std::string_view branch);
