#pragma once

namespace mk {

// In a browser the data folder is an in-memory copy of IndexedDB: after a write-out it is
// copied back, so a closed tab keeps it. Does nothing on the desktop, where files are files.
void PersistWrites();

} // namespace mk
