-- The baseline: the plainest answer the server gives, a small file; or, with
-- VELLORY_LOAD_PATH, another GET (the club's public page "/").
-- Counts the requests sent, so that the result can say how many were still
-- unanswered when the run ended (wrk itself counts only late answers).
local folder = debug.getinfo(1, "S").source:match("^@(.-)[^/]*$")
local report = dofile(folder .. "result.lua")
local spread = dofile(folder .. "spread.lua")

local threads = {}
setup = function(thread)
  spread(thread, #threads)
  table.insert(threads, thread)
end

local path = os.getenv("VELLORY_LOAD_PATH") or "/news"

sent = 0
request = function()
  sent = sent + 1
  return wrk.format("GET", path)
end

done = function(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + (thread:get("sent") or 0) end
  report(summary, latency, 0, total - summary.requests)
end
