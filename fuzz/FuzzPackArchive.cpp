// Arbitrary bytes as an add-on pack file: unpacked, checked and installed into a sandboxed
// user folder, every question answered yes.
#include "FuzzSupport.h"
#include "content/PackFuzzInput.h"

THUDMOR_FUZZ_TARGET (packfuzz::installArchive (data, size, report))
