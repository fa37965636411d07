local v = {}
local function qsort(lo, hi)
  if lo >= hi then return end
  local p = v[(lo + hi) // 2]
  local i, j = lo, hi
  while i <= j do
    while v[i] < p do i = i + 1 end
    while v[j] > p do j = j - 1 end
    if i <= j then v[i], v[j] = v[j], v[i] i = i + 1 j = j - 1 end
  end
  qsort(lo, j)
  qsort(i, hi)
end
return function()
  local x = 1
  local bad = 0
  for i = 0, 99999 do x = (x * 75 + 74) % 65537 v[i] = x end
  qsort(0, 99999)
  for i = 1, 99999 do if v[i - 1] > v[i] then bad = bad + 1 end end
  return bad * 1000000 + v[0] + v[50000] + v[99999]
end
