// Serves the built page the way the program's request handler does: path only,
// percent-decoded, "" and "/" name the start page, unknown paths get the start
// page as HTML, and each response carries just Content-Type and
// Access-Control-Allow-Origin.
import { createServer } from 'node:http'
import { readdirSync, readFileSync, statSync } from 'node:fs'
import { extname, join, relative, sep } from 'node:path'

export const PAGE_ORIGIN = 'orvexa://localhost'

const CONTENT_TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
}

// Every file under dir, keyed "/path/inside/dir".
export function readAssets(dir) {
  const assets = new Map()
  const walk = (folder) => {
    for (const name of readdirSync(folder)) {
      const full = join(folder, name)
      if (statSync(full).isDirectory()) walk(full)
      else assets.set('/' + relative(dir, full).split(sep).join('/'), readFileSync(full))
    }
  }
  walk(dir)
  return assets
}

export function resolveRequest(assets, url) {
  let path = url.split(/[?#]/, 1)[0]
  try {
    path = decodeURIComponent(path)
  } catch {
    path = '/index.html'
  }
  if (path === '' || path === '/') path = '/index.html'
  if (!assets.has(path)) path = '/index.html'
  return { path, type: CONTENT_TYPES[extname(path)], body: assets.get(path) }
}

// Listens on a random loopback port; resolves with the server and its base URL.
export function startAssetServer(assets) {
  const server = createServer((req, res) => {
    const { type, body } = resolveRequest(assets, req.url)
    res.sendDate = false
    res.writeHead(200, { 'Content-Type': type, 'Access-Control-Allow-Origin': PAGE_ORIGIN })
    res.end(body)
  })
  return new Promise((resolve, reject) => {
    server.once('error', reject)
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, base: `http://127.0.0.1:${server.address().port}` })
    })
  })
}
