local obj = { x = 0 }
return function()
  obj.x = 0
  for i = 1, 1000000 do obj.x = obj.x + 1 end
  return obj.x
end
