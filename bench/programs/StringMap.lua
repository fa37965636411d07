-- The table keeps its entries from one run to the next, as the ScriptY map does.
local d = {}
return function()
  local n = 0
  for i = 0, 99999 do d['k' .. tostring(i)] = 'v' .. tostring(i) end
  for i = 0, 99999 do n = n + #d['k' .. tostring(i)] end
  return n
end
