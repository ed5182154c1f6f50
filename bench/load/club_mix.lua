-- The club's busiest requests, mixed as players send them: logins, top-ten
-- reads, game-record saves and statistics reports. The members bench/club_load.sh
-- created are "load1" .. "loadN" with the password "pw-load".
local members = tonumber(os.getenv("VELLORY_LOAD_MEMBERS") or "50")
local n = 0

local function member()
  return "load" .. math.random(1, members)
end

request = function()
  n = n + 1
  local kind = n % 4
  local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
  if kind == 0 then
    return wrk.format("POST", "/club", headers, "nick=" .. member() .. "&pw=pw-load&label0=0")
  elseif kind == 1 then
    return wrk.format("POST", "/club", headers, "anyvlkon=0")
  elseif kind == 2 then
    local nick = member()
    return wrk.format("POST", "/club", headers,
      "nick=" .. nick .. "&pw=pw-load&anyvlkon=1&anyvlbest=1200&anyvlrating=1201&anyvlR1=0&anyvlR2=0")
  else
    return wrk.format("POST", "/stat", headers,
      "gid=1&R1=1&R2=0&R3=0&R4=0&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0")
  end
end

done = function(summary, latency, requests)
  io.write(string.format("RESULT requests=%d seconds=%.2f rps=%.1f p50_ms=%.2f p99_ms=%.2f errors=%d\n",
    summary.requests, summary.duration / 1e6, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
    summary.errors.timeout))
end
