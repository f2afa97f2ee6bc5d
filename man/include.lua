-- Builds the manual page from the pages of docs/ (the folder given as the
-- metadata value "docs"), so that the two never say different things:
--   <!-- include PAGE#ID -->        the section of PAGE headed ID, without
--                                   its heading, its subsections one level
--                                   below the manual's sections;
--   <!-- include PAGE#ID intro -->  only the text before its first subsection.
-- Tables become lists of terms (tables wider than the page do not wrap in a
-- manual), and links to other pages keep only their text.

local function read_page(folder, name)
  local file = assert(io.open(folder .. '/' .. name, 'r'), 'cannot read ' .. folder .. '/' .. name)
  local text = file:read('a')
  file:close()
  return pandoc.read(text, 'gfm')
end

local function section(page, id, intro)
  local found, level = nil, nil
  for _, block in ipairs(page.blocks) do
    if found then
      if block.t == 'Header' and (intro or block.level <= level) then break end
      if block.t == 'Header' then block.level = block.level - level + 1 end
      found:insert(block)
    elseif block.t == 'Header' and block.identifier == id then
      found, level = pandoc.List(), block.level
    end
  end
  return found
end

local function include(doc)
  local folder = pandoc.utils.stringify(doc.meta.docs)
  local blocks = pandoc.List()
  for _, block in ipairs(doc.blocks) do
    local page, id, intro = nil, nil, false
    if block.t == 'RawBlock' and block.format == 'html' then
      page, id = block.text:match('^<!%-%- include (%S+)#(%S+) %-%->$')
      if not page then
        page, id = block.text:match('^<!%-%- include (%S+)#(%S+) intro %-%->$')
        intro = page ~= nil
      end
    end
    if page then
      local blocks_of = section(read_page(folder, page), id, intro)
      if not blocks_of then error('no section #' .. id .. ' in ' .. page) end
      blocks:extend(blocks_of)
    else
      blocks:insert(block)
    end
  end
  doc.blocks = blocks
  return doc
end

local function terms(table)
  local simple = pandoc.utils.to_simple_table(table)
  local items = {}
  for _, row in ipairs(simple.rows) do
    local definition = pandoc.List()
    for column = 2, #row do definition:extend(row[column]) end
    items[#items + 1] = {pandoc.utils.blocks_to_inlines(row[1]), {definition}}
  end
  return pandoc.DefinitionList(items)
end

local function text_only(link)
  if not link.target:match('^%a+:') then return link.content end
end

return {{Pandoc = include}, {Table = terms, Link = text_only}}
