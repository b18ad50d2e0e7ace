// Runs the Khronos glTF validator over .glb files: prints every error and
// warning, exits 1 when any file has an error.
//   node tools/models/validate.js VALIDATOR_DIR FILE...
const fs = require("fs");
const path = require("path");
const validator = require(path.resolve(process.argv[2], "node_modules", "gltf-validator"));

async function main() {
  let failed = false;
  for (const file of process.argv.slice(3)) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: path.basename(file),
      maxIssues: 50,
    });
    const { numErrors, numWarnings, messages } = report.issues;
    for (const m of messages) {
      if (m.severity <= 1) console.log(`${file}: ${m.severity === 0 ? "error" : "warning"} ${m.code} at ${m.pointer}: ${m.message}`);
    }
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
    if (numErrors > 0) failed = true;
  }
  process.exit(failed ? 1 : 0);
}
main().catch((e) => { console.error(e); process.exit(2); });
