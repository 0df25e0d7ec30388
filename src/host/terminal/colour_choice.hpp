// Whether the terminal shows the PC's colours: --color's three answers.
#pragma once

namespace host {

// Auto: colour unless NO_COLOR is set or the terminal has none.
enum class ColourChoice { Auto, Always, Never };

} // namespace host
