-- The final line every load script prints from done(); the load scripts read
-- it. errors= is the sum; the fields after refused= split it as wrk counts
-- them: timeouts= are answers later than wrk's --timeout. unanswered= (where
-- the script counts what it sent) is the requests that had no answer when the
-- run ended: about one a connection at most, so near the connection count with few
-- requests means the connections were stuck.
return function(summary, latency, refused, unanswered)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format("RESULT requests=%d seconds=%.2f rps=%.1f p50_ms=%.2f p99_ms=%.2f errors=%d refused=%d"
    .. " connect_errors=%d read_errors=%d write_errors=%d status_errors=%d timeouts=%d%s\n",
    summary.requests, seconds, summary.requests / seconds,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout, refused or 0,
    e.connect, e.read, e.write, e.status, e.timeout,
    unanswered and string.format(" unanswered=%d", unanswered) or ""))
end
