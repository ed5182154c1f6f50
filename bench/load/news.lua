-- The baseline: the plainest answer the server gives, a small file.
local report = dofile(debug.getinfo(1, "S").source:match("^@(.-)[^/]*$") .. "result.lua")

request = function()
  return wrk.format("GET", "/news")
end

done = function(summary, latency, requests)
  report(summary, latency, 0)
end
