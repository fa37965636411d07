local len = string.len
return function()
  local s = 'hello'
  local n = 0
  for i = 1, 1000000 do n = n + len(s) end
  return n
end
