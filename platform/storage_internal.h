#pragma once
// Storage-internal: what the writes ask of the data directory's lock (platform/storage_lock.cpp).
namespace quorvane::platform {

// True when this process may write the data directory: it never asked for the lock (tests and
// tools), or it holds the lock on the ".lock" that is in the directory now. False after the lock
// was refused, or when another copy holds the ".lock" now there; prints an "ERROR: " line then.
bool dataWritesAllowed();

}  // namespace quorvane::platform
