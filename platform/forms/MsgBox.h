#pragma once
#include <string>

namespace forms {

enum class MsgBoxStyle { OKOnly = 0, YesNo = 4 };
enum class MsgBoxResult { OK = 1, Yes = 6, No = 7 };

// A modal message box with no icon, captioned by the application title when no caption is
// given. Handlers keep running inside it.
MsgBoxResult MsgBox(const std::string& prompt, MsgBoxStyle buttons = MsgBoxStyle::OKOnly,
                    const std::string& title = {});

}  // namespace forms
