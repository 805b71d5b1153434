# The first step of the baseline's normal form (CheckAbi.cmake): each child of an abi-instr
# element (a line indented by four spaces with the deeper lines and its closing tag below it)
# becomes one record, its lines joined by \001, keyed so that `sort` puts the children of each
# abi-instr in the order of their text and leaves every other line where it was. abidw writes
# those children in an order that depends on the paths of the build; readers of the format
# look types up by id, not by position.
BEGIN { OFS = "\t"; group = 0; block = ""; inside = 0 }
function flush() {
    if (block != "") {
        print group, 1, block
        block = ""
    }
}
/^  <abi-instr/ { flush(); group++; print group, 0, $0; inside = 1; next }
/^  <\/abi-instr>/ { flush(); group++; print group, 0, $0; inside = 0; next }
inside && /^    <\// { block = block "\001" $0; next }
inside && /^    [^ ]/ { flush(); block = $0; next }
inside && /^     / { block = block "\001" $0; next }
{ flush(); group++; print group, 0, $0 }
END { flush() }
