/*
 * Answers the checks' questions about the call log by scanning CallLog() linearly, newest or
 * oldest first: which ksCreate made an entity and which calls ran while it was bound. It also
 * turns a record into the LiteralCall the argument table reads and an entity into its quoted name.
 */
#include "engine/check/check_context.h"

namespace kestrum {

const CallRecord* CheckContext::CreatedBy(int kind, int id) const {
  const std::vector<CallRecord>& log = CallLog();
  // The newest first: a second ksInit empties the world and numbers anew.
  for (auto call = log.rbegin(); call != log.rend(); ++call)
    if (call->function == "ksCreate" && call->Arg(1).number == kind && call->BoundAfter(kind) == id) return &*call;
  return nullptr;
}

const CallRecord* CheckContext::LastCallOn(const char* function, int kind, int id) const {
  const std::vector<CallRecord>& log = CallLog();
  for (auto call = log.rbegin(); call != log.rend(); ++call)
    if (call->function == function && call->BoundBefore(kind) == id) return &*call;
  return nullptr;
}

const CallRecord* CheckContext::CallOn(const char* function, int kind, int id, int n) const {
  const CallRecord* created = CreatedBy(kind, id);
  const std::vector<CallRecord>& log = CallLog();
  // Counted from the entity's creation, so calls on an earlier world's
  // entity of the same number are not counted.
  std::size_t first = created != nullptr ? std::size_t(created - log.data()) : 0;
  for (std::size_t i = first; i < log.size(); ++i)
    if (log[i].function == function && log[i].BoundBefore(kind) == id && n-- == 0) return &log[i];
  return nullptr;
}

LiteralCall AsLiteralCall(const CallRecord& record) {
  LiteralCall call;
  call.function = record.function;
  call.site = record.site;
  // Every argument is pushed, absent ones left default-constructed, so positions stay those of the
  // call. Present ones carry both the number and the text the adapters read.
  for (const CallArgument& argument : record.arguments) {
    LiteralArg arg;
    if (argument.present) {
      arg.kind = LiteralArg::String;
      arg.number = argument.number;
      arg.text = argument.text;
    }
    call.args.push_back(std::move(arg));
  }
  return call;
}

std::string Describe(int kind, int id) {
  const KindInfo* info = FindKind(kind);
  // Ids run from 1 to capacity − 1, so 0, negative ids, ids past the table and unknown kinds all
  // read as "nothing".
  if (info == nullptr || id <= 0 || id >= info->capacity) return "nothing";
  return std::string(info->word) + " '" + info->Name(World(), id) + "'";
}

}  // namespace kestrum
