#pragma once
// `hideseek validate [--content DIR] [FILES]`: checks level files as a level load does and
// lists every finding. Without FILES, every level of the build list in project.json.

#include <string>
#include <vector>

namespace App {

// The arguments after "validate". Exit code: 0 when no level has an error, 1 when one has
// (or the content cannot be set up), 2 for a bad argument or a file that cannot be read.
int RunValidate(const std::vector<std::string>& args);
std::string ValidateHelpText();

}  // namespace App
