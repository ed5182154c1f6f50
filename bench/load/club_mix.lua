-- The club's busiest requests, mixed as players send them: logins, top-ten
-- reads, the charge of a rated game (a game-record save) and statistics
-- reports. bench/club_load.sh creates the members "load1" .. "loadN" with the
-- password "pw-load" on a fresh server, so every game record starts empty.
-- Answers the server refuses ("no", "fail") count as refused in the result.
local folder = debug.getinfo(1, "S").source:match("^@(.-)[^/]*$")
local report = dofile(folder .. "result.lua")
local spread = dofile(folder .. "spread.lua")

local members = tonumber(os.getenv("VELLORY_LOAD_MEMBERS") or "128")
local threadCount = tonumber(os.getenv("VELLORY_LOAD_THREADS") or "2")
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

-- ---- The main state: one id per thread, and the refusals summed at the end ----
local threads = {}
local nextId = 0

setup = function(thread)
  thread:set("id", nextId)
  spread(thread, nextId)
  nextId = nextId + 1
  table.insert(threads, thread)
end

-- ---- Each thread's state ----
-- A save must follow the member's previous one: each thread saves only its
-- own members (id+1, id+1+threads, ...) in turn, and with more members per
-- thread than connections per thread the previous save has been answered.
local own, games, turn, n = {}, {}, 0, 0
refused = 0

init = function(args)
  for i = id + 1, members, threadCount do
    table.insert(own, i)
    games[i] = { kon = 0, rating = 0 }
  end
end

local function anyMember()
  return "load" .. math.random(1, members)
end

-- The next rated game's charge: one more game, the rating as the client's
-- RatingAddGame(kon, 1, 0, rating, 1) gives it, the best unchanged (0).
local function charge()
  turn = turn % #own + 1
  local i = own[turn]
  local g = games[i]
  g.kon = g.kon + 1
  local played = g.kon - 1
  g.rating = played * (g.rating - played) / g.kon + g.kon
  return string.format("nick=load%d&pw=pw-load&anyvlkon=%d&anyvlbest=0&anyvlrating=%.6f&anyvlR1=0&anyvlR2=0",
    i, g.kon, g.rating)
end

request = function()
  n = n + 1
  local kind = n % 4
  if kind == 0 then
    return wrk.format("POST", "/club", headers, "nick=" .. anyMember() .. "&pw=pw-load&label0=0")
  elseif kind == 1 then
    return wrk.format("POST", "/club", headers, "anyvlkon=0")
  elseif kind == 2 then
    return wrk.format("POST", "/club", headers, charge())
  else
    return wrk.format("POST", "/stat", headers,
      "gid=1&R1=1&R2=0&R3=0&R4=0&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0")
  end
end

response = function(status, headers, body)
  if body == "no" or body == "fail" then refused = refused + 1 end
end

done = function(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + (thread:get("refused") or 0) end
  report(summary, latency, total)
end
