# Sourced by play.sh and test.sh with WINEPREFIX set: points the SimSun and LiSu faces at
# WenQuanYi Zen Hei Sharp (which set-up installs, in the WenQuanYi Zen Hei collection),
# and links the system's dialog faces to it for Chinese text.
# A Wine prefix has neither face, and on a machine with Droid Sans Fallback (which has no
# Latin letters) Wine would otherwise draw ASCII text in those faces as boxes, so what the
# windows show would depend on the fonts the machine happens to have. The Sharp face
# carries bitmaps for the small sizes, as SimSun does: 9-pixel Chinese in the user list
# and the information area stays legible, where the outline face smudges it.

# The registry file that sets the replacements, in regedit's UTF-16 form.
chinese_faces_reg() {
  python3 - "$1" <<'REG'
import sys
face = "WenQuanYi Zen Hei Sharp"
# The system's dialog faces (the file dialogs' among them) link to the same face for the
# characters they lack, as a Chinese Windows links them to SimSun.
link = f"wqy-zenhei.ttc,{face}\0\0".encode("utf-16-le")
link_hex = ",".join(f"{b:02x}" for b in link)
dialog_faces = ["Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "Segoe UI"]
text = ("Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
        f'"\u5b8b\u4f53"="{face}"\r\n'
        f'"\u96b6\u4e66"="{face}"\r\n'
        "\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n"
        + "".join(f'"{name}"=hex(7):{link_hex}\r\n' for name in dialog_faces))
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
REG
}

# Whether the prefix already holds the replacements this file sets.
chinese_faces_current() {
  local reg="$WINEPREFIX/pentaclient-fonts.reg" wanted
  [ -f "$reg" ] || return 1
  wanted=$(mktemp)
  chinese_faces_reg "$wanted"
  cmp -s "$wanted" "$reg"
  local same=$?
  rm -f "$wanted"
  return $same
}

point_chinese_faces_at_zenhei() {
  local reg="$WINEPREFIX/pentaclient-fonts.reg"
  chinese_faces_current && return 0
  chinese_faces_reg "$reg"
  if wine regedit /s "$(winepath -w "$reg")" >/dev/null 2>&1 && wineserver -w; then
    return 0
  fi
  rm -f "$reg"
  return 1
}
