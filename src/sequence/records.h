#pragma once

// What the sequence commands share in reading their request and writing their result file.

#include <optional>
#include <string>

#include "command/command.h"
#include "data/description.h"
#include "sequence/structure.h"

namespace zub::sequence {

/// A command on the selected cases of one structure.
struct Request {
  const ParameterStore& pm;
  const SequenceStructure& structure;
  Order cases;
};

/// Echoes the command, prints its title, and reads its parameters with sn= and the output file.
std::optional<Request> read_request(Command& command, std::string_view title, Need file = Need::required);

/// Writes the values that the variables of v= have in a case.
void seq_pvar(const ParameterStore& pm, Index current_case);

/// `seq_pvar`, and the end of the line.
void end_record(const ParameterStore& pm, Index current_case);

/// Prints the number of selected cases, if there is a selection.
void prn_ssel(const ParameterStore& pm, const Order& cases);

/// Print how many records were written, in the two wordings that the commands use, once the output file is
/// written; a failed write is reported instead.
Status report_records(const ParameterStore& pm, Index records);
Status report_output_records(const ParameterStore& pm, Index records);

/// Begins the description of the output file, if dzub= asks for one and there are records.
std::optional<DescriptionWriter> begin_description(const ParameterStore& pm, Index records,
                                                   ColumnStyle style);

/// Describes the columns of v= and completes the description.
void finish_description(DescriptionWriter& description, const ParameterStore& pm, ColumnStyle style);

/// The same without their labels, as the matching commands do it.
void finish_unlabelled_description(DescriptionWriter& description, const ParameterStore& pm);

/// "<2>" if whole numbers up to `largest` fit that storage code, otherwise "<5>".
std::string_view storage_for(Index largest);

/// `storage_for` all codes that the structure can give.
std::string_view storage_for_states(const SequenceStructure& structure);

}  // namespace zub::sequence
