local s = ''
for i = 1, 10000 do s = s .. 'ab' end
return 1
