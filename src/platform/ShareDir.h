#pragma once
#include <string>

namespace mk {

// The folder of the files the game ships (its levels), found without any path fixed at build
// time: $MANEKEN_SHARE_DIR when set, else share/maneken in the folder above the program's
// (an installed prefix, wherever it was moved), else share/maneken beside the program (a build
// tree, where it links to the source's data folder). Empty variables count as unset.
// Empty with the places tried in `error` when none holds the folder.
std::string ResolveShareDir(std::string* error = nullptr);

// The folder that holds the running program, empty when the system does not say.
std::string ProgramDir();

} // namespace mk
