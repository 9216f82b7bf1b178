#pragma once

namespace hanatama {

/// The program's version, shown by --version and written into every replay: a replay plays back only
/// on the version that recorded it.
inline constexpr const char* kProgramVersion = "hanatama 1.0.0";

} // namespace hanatama
