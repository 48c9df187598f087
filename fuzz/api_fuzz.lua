-- The script-level fuzzer: a game script that calls every ks* function the
-- engine registers, many times, with hostile arguments, before ksInit, after
-- it and inside handlers the engine calls (the room's enter handler, timers,
-- click actions). The engine may halt with its own messages; it must never
-- crash, hang, raise a Lua error from a ks* function or trip a sanitizer.
-- fuzz/api_fuzz.sh runs it in the real program and judges how each run ends.
--
-- The functions are found in _G, so new ones are fuzzed as they arrive.
-- Every call is printed before it is made ("api_fuzz: call N ..."), so the
-- last line of a run that dies names the call that killed it.
--
-- Environment:
--   KESTRUM_API_FUZZ_SEED    the run's seed (the same seed makes the same calls)
--   KESTRUM_API_FUZZ_CALLS   calls per phase before and after ksInit (default 200)
--   KESTRUM_API_FUZZ_TICKS   timer ticks inside the main loop (default 3)
--   KESTRUM_API_FUZZ_PASSED, KESTRUM_API_FUZZ_HALTED
--                            files of call signatures learnt (see below)
--   KESTRUM_API_FUZZ_ENDING  1: also call the functions that end or take over
--                            the process (ksTerminate, ksRun) at random; the
--                            run then usually ends early, by design.

io.stdout:setvbuf("line")

local seed = tonumber(os.getenv("KESTRUM_API_FUZZ_SEED") or "") or 1
local calls_per_phase = tonumber(os.getenv("KESTRUM_API_FUZZ_CALLS") or "") or 200
local ticks_wanted = tonumber(os.getenv("KESTRUM_API_FUZZ_TICKS") or "") or 3
local ending_mode = os.getenv("KESTRUM_API_FUZZ_ENDING") == "1"

-- Park and Miller's generator: exact in doubles, so a seed gives the same
-- calls on every machine (math.random is the C library's).
local state = seed % 2147483646 + 1
local function random(n)
  state = (state * 16807) % 2147483647
  return state % n + 1
end
local function pick(list) return list[random(#list)] end

-- Functions that end the process or run the main loop; the script itself
-- calls them at their places, and only the ending mode calls them at random.
local ENDING = { ksTerminate = true, ksRun = true }
-- Functions that block the script while frames run; their numbers are kept
-- small. Whatever still blocks (a looping sound waited for) is ended by the
-- harness with Escape, as a player would.
local BLOCKING = { ksSleep = true, ksWait = true, ksLookAt = true, ksScriptGo = true,
                   ksCutscene = true, ksFXPlayEx = true, ksGo = true }

local functions = {}
for name, value in pairs(_G) do
  if type(value) == "function" and name:match("^ks") and (ending_mode or not ENDING[name]) then
    functions[#functions + 1] = name
  end
end
table.sort(functions)
print("api_fuzz: seed " .. seed .. ", " .. #functions .. " functions")

-- Values ----------------------------------------------------------------------

local NUMBERS = { 0, 1, -1, 2, 3, 4, 5, 6, 7, 8, 13, 16, 17, 18, 31, 32, 33, 47, 48, 63, 64, 65,
  99, 100, 164, 165, 255, 256, 1000, 65535, 65536, 1e6, 2147483647, 2147483648, -2147483648,
  -2147483649, 4294967296, 2 ^ 53, 1e300, -1e300, 0.5, -0.5, 1 / 0, -1 / 0, 0 / 0 }
-- The codes the engine and kestrum.ks share, so calls reach past the checks.
local CODES = { 25, 30, 31, 32, 33, 34, 40, 41, 42, 43, 101, 102, 103 }
for code = 1000, 1044 do CODES[#CODES + 1] = code end
for code = 2000, 2008 do CODES[#CODES + 1] = code end
for code = 3000, 3012 do CODES[#CODES + 1] = code end
for code = 4000, 4008 do CODES[#CODES + 1] = code end

-- Names of entities the script built (filled in below), and of none.
local NAMES  -- set with the world below
local MISSING = { "nosuch", "FZ_ROOM1", "fz_room1 ", "" }
-- Files of the game folder and files that are not there; paths that lead
-- to devices, up and out, or into folders that do not exist.
local FILES = { "face.jpg", "icon.tga", "sound.ogg", "black.jpg", "missing.jpg", "missing.tga",
  "missing.ogg", "subtitles.srt", "shot.bmp", "shot.tga", "shot.ppm", "/dev/null", "/dev/zero",
  "../outside.bmp", "no/such/folder/x.tga", "kestrum.cfg", "face.JPG", "face.jpg.bak" }
local LONG = string.rep("x", 10000)
local TEXTS = { "", LONG, string.rep("n", 47), string.rep("n", 48), string.rep("t", 79),
  string.rep("t", 80), string.rep("p", 255), string.rep("p", 256), string.rep("m", 399),
  string.rep("m", 400), "%s%s%s%s%n%n%d", "a\0b", "\255\254\128", "..", "\\", "media\\face.jpg",
  "12", " 7 ", "0x10", "1e400", "-1e400", "nan", "inf", "-inf" }
-- Handler names: the fuzzer's own (one errs, one calls on), and names of no
-- function or of something that is not one.
local HANDLERS = { "fuzz_handler", "fuzz_handler", "fuzz_error", "nosuchfunction", "print",
  "math", "_G", "" }
if ending_mode then HANDLERS[#HANDLERS + 1] = "ksTerminate" end

local OTHER = { true, false, {}, { 1, 2, 3 }, { "a", x = 1 }, print, function() end,
  io.stdout, coroutine.create(function() end),
  setmetatable({}, { __index = function() error("index") end,
                     __tostring = function() error("tostring") end }) }

local function small_number() return random(301) - 1 end

local KINDS = { 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008 }
local ARGUMENT_COUNTS = { 0, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6 }

-- A value of a class: "nil", "small", a kind or code written as its number,
-- "number", "name", "missing", "file", "text", "handler" or "other".
local function value_of(class)
  if class == "nil" then return nil end
  if class == "small" then return small_number() end
  if class == "number" then return pick(NUMBERS) end
  if class == "name" then return pick(NAMES) end
  if class == "missing" then return pick(MISSING) end
  if class == "file" then return pick(FILES) end
  if class == "text" then return pick(TEXTS) end
  if class == "handler" then return pick(HANDLERS) end
  if class == "other" then return pick(OTHER) end
  return tonumber(class)
end

-- Most functions take a kind or a name first and look it up, halting on a
-- miss; the first two places lean towards names and kinds that exist, so
-- calls get past the lookup with hostile values behind it.
local function class_for(position, bounded)
  local kind = random(100)
  if kind <= 5 then return "nil" end
  if bounded and kind <= 60 then return "small" end
  if position <= 2 and kind <= 50 then
    if kind <= 30 then return "name" end
    return tostring(pick(KINDS))
  end
  if kind <= 20 then return "number" end
  if kind <= 35 then return tostring(pick(CODES)) end
  if kind <= 50 then return "name" end
  if kind <= 53 then return "missing" end
  if kind <= 65 then return "file" end
  if kind <= 78 then return "text" end
  if kind <= 90 then return "handler" end
  return "other"
end

-- Learning, across runs: a call's signature is its function and the classes
-- of all its arguments; its key is the function and the classes of the first
-- two (they decide the lookups). fuzz/api_fuzz.sh records the signatures of
-- the calls that returned (KESTRUM_API_FUZZ_PASSED) and of each call a halt
-- followed (KESTRUM_API_FUZZ_HALTED). Since a halt ends the run, most calls
-- repeat the shape of a call that once returned, with fresh values and often
-- one argument of another class, so a run gets far enough for hostile values
-- to reach past the lookups; the rest are drawn afresh, mostly steering
-- around the keys of known halts. One call in ten may repeat a known halt,
-- so halts stay tested.
local function read_lines(variable)
  local lines = {}
  local name = os.getenv(variable)
  local file = name and name ~= "" and io.open(name, "r")
  if file then
    for line in file:lines() do lines[#lines + 1] = line end
    file:close()
  end
  return lines
end

local function parse(signature)
  local name, classes = signature:match("^([%w_]+)%((.*)%)$")
  local list = {}
  if classes then
    for class in classes:gmatch("[^,]+") do list[#list + 1] = class end
  end
  return name, list
end

local function key_of(name, classes)
  return name .. "(" .. table.concat(classes, ",", 1, math.min(#classes, 2)) .. ")"
end

local halted, halted_keys = {}, {}
for _, signature in ipairs(read_lines("KESTRUM_API_FUZZ_HALTED")) do
  local name, classes = parse(signature)
  if name then
    halted[signature] = true
    halted_keys[key_of(name, classes)] = true
  end
end
local passed = {}
for _, signature in ipairs(read_lines("KESTRUM_API_FUZZ_PASSED")) do
  local name, classes = parse(signature)
  if name and not halted[signature] then
    passed[name] = passed[name] or {}
    table.insert(passed[name], classes)
  end
end

local function show(v)
  local t = type(v)
  if t == "string" then
    if #v > 24 then return string.format("%q..(%d bytes)", v:sub(1, 24), #v) end
    return string.format("%q", v)
  elseif t == "number" then
    return string.format("%.17g", v)
  elseif t == "nil" or t == "boolean" then
    return tostring(v)
  end
  return "<" .. t .. ">"
end

-- Calls ----------------------------------------------------------------------

local call_count = 0
local depth = 0

local function call(name, args, n, signature)
  local shown = {}
  for i = 1, n do shown[i] = show(args[i]) end
  call_count = call_count + 1
  print(string.format("api_fuzz: call %d %s(%s) #%s", call_count, name, table.concat(shown, ", "),
                      signature))
  local ok, err = pcall(_G[name], unpack(args, 1, n))
  if not ok then
    -- ks* functions report through the log and never raise.
    print("api_fuzz: FINDING " .. name .. " raised: " .. tostring(err))
    io.stderr:write("api_fuzz: FINDING " .. name .. " raised: " .. tostring(err) .. "\n")
    os.exit(3)
  end
end

local function random_call()
  local name = pick(functions)
  if name == "ksInit" and depth > 0 and not ending_mode then return end
  local keep_halts = random(10) == 1
  local bounded = BLOCKING[name]
  local args, classes, signature
  for _ = 1, 8 do
    classes = {}
    local known = passed[name]
    local fresh = not known or random(10) <= 3
    if fresh then
      for i = 1, pick(ARGUMENT_COUNTS) do classes[i] = class_for(i, bounded) end
    else
      for i, class in ipairs(pick(known)) do classes[i] = class end
      if random(2) == 1 then
        local i = random(#classes + 1)
        classes[i] = class_for(i, bounded)
      end
    end
    signature = name .. "(" .. table.concat(classes, ",") .. ")"
    local known_halt = halted[signature] or (fresh and halted_keys[key_of(name, classes)])
    if keep_halts or not known_halt then break end
  end
  args = {}
  for i = 1, #classes do args[i] = value_of(classes[i]) end
  call(name, args, #classes, signature)
end

local function random_calls(count)
  for _ = 1, count do random_call() end
end

-- Handlers the engine calls: they call on at random, a few levels deep.
function fuzz_handler()
  if depth >= 3 then return end
  depth = depth + 1
  print("api_fuzz: inside a handler, depth " .. depth)
  random_calls(5)
  depth = depth - 1
end

function fuzz_error()
  error("a handler that fails")
end

-- A small world, so that calls name entities that exist and setters find
-- something bound. Every kind has entities named "fz_a" and "fz_b", so a
-- name is valid whatever kind a function looks it up as. Built before
-- ksInit too, whose start empties the world.
NAMES = { "fz_a", "fz_b" }

local function build_world(started)
  print("api_fuzz: building the world")
  for _, room in ipairs(NAMES) do
    ksCreate(ROOM, room)
    ksBegin(ROOM)
    ksOnEnter("fuzz_handler")
    if room == "fz_a" then
      for _, node in ipairs(NAMES) do
        ksCreate(NODE, node)
        ksBegin(NODE)
        for face = 1, 6 do ksTexture(face, "face.jpg") end
        ksCreate(OBJECT, node)
        ksPlace(100, 100, 200, 200, 1)
        ksOnClick(CALL_FUNCTION, "fuzz_handler")
        ksEnd(NODE)
      end
      for _, zoom in ipairs(NAMES) do ksCreate(ZOOM, zoom) end
    end
    ksEnd(ROOM)
  end
  -- The table holds one overlay, and ksInit does not empty it.
  if started then ksCreate(OVERLAY, "fz_a") end
  for _, kind in ipairs({ ITEM, SCRIPT, CHOICE, TRACK }) do
    for _, name in ipairs(NAMES) do ksCreate(kind, name) end
  end
  ksBind(ROOM, "fz_a")
  ksBind(NODE, "fz_a")
end

-- The run ------------------------------------------------------------------

-- A call that halts ends the run, so each run makes its random calls in one
-- phase only: before ksInit, after it, or inside handlers of the main loop.
local PHASES = { "before ksInit", "after ksInit", "inside handlers" }
local focus = random(3)
print("api_fuzz: calls " .. PHASES[focus])
local function calls_in(phase)
  return phase == focus and calls_per_phase or 0
end

local ticks = 0
function fuzz_tick()
  ticks = ticks + 1
  print("api_fuzz: tick " .. ticks)
  depth = depth + 1
  random_calls(math.ceil(calls_in(3) / ticks_wanted))
  depth = depth - 1
  if ticks >= ticks_wanted then
    print("api_fuzz: done, " .. call_count .. " calls")
    ksTerminate()
  end
  -- The calls may have emptied the world and its timers; start it again.
  ksTimerCreateGlobal(9999, 1, "fuzz_tick")
end

build_world()
print("api_fuzz: before ksInit")
random_calls(calls_in(1))
-- Half the runs start the engine with whatever the calls set; the others
-- put back what the game folder needs, so the world's pictures load.
if random(2) == 1 then
  print("api_fuzz: settings put back")
  ksSet(1000, 320)
  ksSet(1001, 240)
  ksDisable(1012)
  ksSet(1014, ".\\")
  for _, id in ipairs({ 1020, 1023, 1024, 1039 }) do ksSet(id, 102) end
end
ksDisable(1013)  -- the media lie loose in the game folder
print("api_fuzz: ksInit")
ksInit()
build_world(true)
print("api_fuzz: after ksInit")
random_calls(calls_in(2))
ksTimerCreateGlobal(9999, 1, "fuzz_tick")
print("api_fuzz: ksRun")
ksRun()
print("api_fuzz: done, " .. call_count .. " calls, the loop ended")
