// A small check runner: each check reports on its own line; the closing line
// reads "N passed, M failed" and the exit code is non-zero on any failure.
export function createHarness() {
  let passed = 0
  let failed = 0
  return {
    async check(name, fn) {
      try {
        await fn()
        passed += 1
        console.log(`ok   ${name}`)
      } catch (error) {
        failed += 1
        console.log(`FAIL ${name}\n     ${String(error?.stack ?? error).split('\n').slice(0, 3).join('\n     ')}`)
      }
    },
    fail(name, error) {
      failed += 1
      console.log(`FAIL ${name}\n     ${error?.message ?? error}`)
    },
    finish() {
      console.log(`${passed} passed, ${failed} failed`)
      return failed === 0 ? 0 : 1
    },
  }
}

export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual)
  const e = JSON.stringify(expected)
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`)
}

export function expectTrue(condition, what) {
  if (!condition) throw new Error(what)
}

// Within one CSS pixel: layout values may be fractional.
export function expectNear(actual, expected, what, tolerance = 1) {
  if (!(Math.abs(actual - expected) <= tolerance)) throw new Error(`${what}: expected ${expected}, got ${actual}`)
}
