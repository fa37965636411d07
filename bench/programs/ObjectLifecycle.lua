local Point = {}
Point.__index = Point
return function()
  local kids = {}
  local n = 0
  for i = 1, 10000 do kids[i] = setmetatable({ a = 1, b = 2, c = 3 }, Point) end
  for i = 1, 10000 do if kids[i] ~= nil then n = n + 1 end kids[i] = nil end
  collectgarbage()
  return n
end
