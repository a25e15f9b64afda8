// Computed colours and fonts of every element, to prove that the dark scheme
// changes only what its four rules (and inheritance from the panel) explain.

// Runs in the page; must not refer to anything outside itself.
export function styleSnapshot() {
  const props = ['color', 'background-color', 'box-shadow', 'font-family', 'font-size', 'font-weight']
  const edges = ['top', 'right', 'bottom', 'left']
  return [...document.querySelectorAll('*')].map((el) => {
    const s = getComputedStyle(el)
    const values = Object.fromEntries(props.map((p) => [p, s.getPropertyValue(p)]))
    // A border's colour matters only where the border is drawn.
    for (const e of edges) {
      if (s.getPropertyValue(`border-${e}-width`) !== '0px') values[`border-${e}-color`] = s.getPropertyValue(`border-${e}-color`)
    }
    const panel = el.closest('.main-window')
    return {
      what: el.tagName.toLowerCase() + (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : ''),
      classes: typeof el.className === 'string' ? el.className.split(/\s+/) : [],
      isHeading: el.matches('.header h2'),
      inPanel: !!panel,
      values,
    }
  })
}

const DARK_TEXT = 'rgb(246, 246, 246)'
const INHERITED_LIGHT_TEXT = 'rgb(0, 0, 0)'

// Lists every (element, property) change that the dark-scheme block does not explain.
export function unexplainedDarkChanges(light, dark) {
  const unexplained = []
  light.forEach((before, i) => {
    const after = dark[i]
    for (const [prop, was] of Object.entries(before.values)) {
      const now = after.values[prop]
      if (now === was || explained(before, prop, was, now)) continue
      unexplained.push(`${before.what} ${prop}: ${was} -> ${now}`)
    }
  })
  return unexplained
}

function explained(el, prop, was, now) {
  const has = (c) => el.classes.includes(c)
  if (has('main-window')) {
    return (prop === 'background-color' && now === 'rgb(47, 47, 47)') || (prop === 'color' && now === DARK_TEXT)
  }
  if (prop !== 'color') return false
  if (has('interface-name') || el.isHeading) return now === DARK_TEXT
  if (has('label')) return now === 'rgb(187, 187, 187)'
  // Text inside the panel that had no colour of its own inherits the panel's.
  return el.inPanel && was === INHERITED_LIGHT_TEXT && now === DARK_TEXT
}
