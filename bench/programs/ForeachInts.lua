local t = {}
for i = 1, 100000 do t[i] = 0 end
return function()
  local s = 0
  for _, x in ipairs(t) do s = s + x + 1 end
  return s
end
