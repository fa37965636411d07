# A camera-data object ("Exif") that no photograph filled holds no values:
# its whole numbers and real numbers are -1, the compressed bits a pixel
# 0.
app=$(own camera.yobj)
run 0 "$app"
c="$out/camera.txt"
expect_written "$c" "width:Int=-1;"
expect_written "$c" "height:Int=-1;"
expect_written "$c" "exposure:Float=-1;"
expect_written "$c" "flash:Int=-1;"
expect_written "$c" "bpp:Float=0;"
