// How many bytes the scans of the list compare at once.
#pragma once

namespace tavix {

// Every x86-64 has SSE2 and compares sixteen bytes at once; a processor with
// AVX2 (ProcessorHasAvx2, or as the platform tells it) compares thirty-two.
// Both give the same results: the width is only a matter of speed.
enum class ScanWidth { k16Bytes, k32Bytes };

}  // namespace tavix
