// What the checks share: the report they add to, the script's globals as
// ksRun found them, the handler scanner, the media checker, and the call
// log turned into sites.
#pragma once

#include <string>

#include "engine/check/call_log.h"
#include "engine/check/media_check.h"
#include "engine/check/report.h"
#include "engine/check/script_globals.h"
#include "engine/check/source_scan.h"

namespace kestrum {

struct CheckContext {
  Report& report;
  const ScriptGlobals& globals;
  SourceScanner& scanner;
  MediaChecker& media;
  // Where problems no call can be found for are reported: the game script.
  Site script;

  // The ksCreate call that made the entity; null for the engine's own
  // entities (the zoom "black").
  const CallRecord* CreatedBy(int kind, int id) const;
  // The last call of `function` made while the entity was bound.
  const CallRecord* LastCallOn(const char* function, int kind, int id) const;
  // The n-th (from 0) such call.
  const CallRecord* CallOn(const char* function, int kind, int id, int n) const;
  Site SiteOf(const CallRecord* call) const { return call != nullptr ? call->site : script; }
};

// A recorded call in the form the argument table reads.
LiteralCall AsLiteralCall(const CallRecord& record);

// The name of an entity, quoted, after its kind's word: "node 'hall'".
std::string Describe(int kind, int id);

}  // namespace kestrum
