-- The baseline: the plainest answer the server gives, a small file.
local folder = debug.getinfo(1, "S").source:match("^@(.-)[^/]*$")
local report = dofile(folder .. "result.lua")
local spread = dofile(folder .. "spread.lua")

local threadCount = 0
setup = function(thread)
  spread(thread, threadCount)
  threadCount = threadCount + 1
end

request = function()
  return wrk.format("GET", "/news")
end

done = function(summary, latency, requests)
  report(summary, latency, 0)
end
