# Sourced by play.sh and test.sh with WINEPREFIX set: points the SimSun and LiSu faces at
# WenQuanYi Zen Hei (which set-up installs). A Wine prefix has neither face, and on a
# machine with Droid Sans Fallback (which has no Latin letters) Wine would otherwise draw
# ASCII text in those faces as boxes, so what the windows show would depend on the fonts
# the machine happens to have.
point_chinese_faces_at_zenhei() {
  local reg="$WINEPREFIX/pentaclient-fonts.reg"
  [ -f "$reg" ] && return 0
  python3 - "$reg" <<'REG'
import sys
text = ("Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
        '"\u5b8b\u4f53"="WenQuanYi Zen Hei"\r\n'
        '"\u96b6\u4e66"="WenQuanYi Zen Hei"\r\n')
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
REG
  if wine regedit /s "$(winepath -w "$reg")" >/dev/null 2>&1 && wineserver -w; then
    return 0
  fi
  rm -f "$reg"
  return 1
}
