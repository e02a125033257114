#include "list_model/list_bytes.h"

#include <algorithm>

#include "list_model/large_block.h"
#include "list_model/parallel_work.h"

namespace tavixlist {

ListBytes ListBytes::ForReading(size_t size, size_t threads) {
    ListBytes bytes;
    bytes.block_ = std::make_unique_for_overwrite<char[]>(std::max<size_t>(size, 1));
    bytes.size_ = size;
    AdviseLargeBlock(bytes.block_.get(), size);
    TouchPages(bytes.block_.get(), size, threads);
    return bytes;
}

}  // namespace tavixlist
