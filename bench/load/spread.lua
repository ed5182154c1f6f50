-- Spreads a run's threads over the server instances whose ports
-- VELLORY_LOAD_PORTS lists ("8801,8802"), round robin: thread i talks to
-- instance i mod N, on the host of wrk's address. Without the list every
-- thread talks to wrk's address.
local ports = {}
for port in (os.getenv("VELLORY_LOAD_PORTS") or ""):gmatch("%d+") do
  table.insert(ports, port)
end

return function(thread, index)
  if #ports == 0 then return end
  thread.addr = wrk.lookup(wrk.host, ports[index % #ports + 1])[1]
end
