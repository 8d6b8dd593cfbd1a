#include "files/zoo/member.h"

#include "base/messages.h"

namespace zub::zoo {

bool is_readable(int method) {
  return method == static_cast<int>(Method::lzd) || method == static_cast<int>(Method::lzh);
}

MemberReader::MemberReader(InputFile& archive, const Member& member)
    : member_(member), input_(archive, member.data_offset, member.packed_size) {
  if (member.method == static_cast<int>(Method::lzd)) {
    decoder_ = lzd(input_);
  } else if (member.method == static_cast<int>(Method::lzh)) {
    decoder_ = lzh_decode(input_, member.packed_size);
  } else {
    printfe("\nUnknown compression type %d\n", member.method);
    gerr_exit(32);
  }
}

std::optional<std::string_view> MemberReader::next() {
  if (ended_) return std::string_view();
  chunk_.clear();
  const Step step = decoder_->decode(chunk_);
  delivered_ += std::ssize(chunk_);
  const bool complete = step == Step::end && delivered_ == member_.size;
  if (step == Step::invalid || delivered_ > member_.size || (step == Step::end && !complete)) {
    return fail("\nError in retrieving file: %s\n", member_.name);
  }
  ended_ = complete;
  return std::string_view(chunk_);
}

}  // namespace zub::zoo
