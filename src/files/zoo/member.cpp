/*
 * Unpacks one archive member and verifies it on the way. Each call of next() lets the decoder that
 * suits the method pull packed bytes from input_, then adds the chunk to a running size and
 * checksum. The checksum can only be compared at the end, so earlier chunks are already with the
 * caller when a mismatch shows.
 */
#include "files/zoo/member.h"

#include "base/messages.h"

namespace zub::zoo {

bool is_readable(int method) {
  return method == static_cast<int>(Method::lzd) || method == static_cast<int>(Method::lzh);
}

// The archive and the member are held by reference and must outlive the reader.
MemberReader::MemberReader(InputFile& archive, const Member& member)
    : archive_(archive), member_(member), input_(archive, member.data_offset, member.packed_size) {
  if (member.method == static_cast<int>(Method::lzd)) {
    decoder_ = lzd(input_);
  } else if (member.method == static_cast<int>(Method::lzh)) {
    decoder_ = lzh_decode(input_, member.packed_size);
  } else {
    printfe("\nUnknown compression type %d\n", member.method);
    gerr_exit(32);
  }
}

std::nullopt_t MemberReader::refuse(Step step) const {
  static_cast<void>(fail("\nError in retrieving file: %s\n", member_.name));
  // Tested first, as a cut-off archive can also show up as bad data or a wrong size.
  const std::optional<std::int64_t> archive_size = archive_.size();
  if (archive_size && member_.data_offset + member_.packed_size > *archive_size) {
    printf1("Packed data past the end of the archive (offset %d, %d bytes, archive of %d bytes).\n",
            member_.data_offset, member_.packed_size, *archive_size);
  } else if (step == Step::invalid) {
    printf1("Bad packed data.\n");
  } else if (delivered_ != member_.size) {
    printf1("Unpacked size differs from the directory (%d bytes).\n", member_.size);
  } else {
    printf1("Bad checksum: %04x, the directory says %04x.\n", checksum_.value(), member_.checksum);
  }
  return std::nullopt;
}

std::optional<std::string_view> MemberReader::next() {
  if (ended_) return std::string_view();
  // This reuses the storage behind the view returned by the call before.
  chunk_.clear();
  const Step step = decoder_->decode(chunk_);
  delivered_ += std::ssize(chunk_);
  checksum_.add(chunk_);
  // Checking the size here stops data that unpack to more than the entry states without waiting
  // for their end.
  if (step == Step::invalid || delivered_ > member_.size) return refuse(step);
  if (step == Step::end) {
    if (delivered_ != member_.size || checksum_.value() != member_.checksum) return refuse(step);
    ended_ = true;
  }
  return std::string_view(chunk_);
}

}  // namespace zub::zoo
