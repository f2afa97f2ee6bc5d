// Code page 437 as Unicode: the glyph of each of the 256 codes (0 shows as a
// blank, 1-31 and 127 as the console's symbols).
export const CP437 = Array.from(
  '\u0020☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
  ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0');

const codeOf = new Map(CP437.map((glyph, code) => [glyph, code]));

// The code of a typed character, or undefined when code page 437 has none.
export function cp437Code(character) {
  const code = codeOf.get(character);
  return code === undefined || code === 0 ? undefined : code;
}
