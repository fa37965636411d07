local counter = { n = 0 }
function counter:add(k) self.n = self.n + k end
for i = 1, 100000 do counter:add(1) end
return counter.n
