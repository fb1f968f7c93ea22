// Asks robots-parser, the most used robots.txt parser on npm, whether URLs
// may be fetched.
//
// Reads from standard input a JSON list of cases, each
// {"robots": the file's text, "agent": the crawler, "urls": [full URLs]},
// and writes to standard output a JSON list with, for each case, a list of
// true (allowed), false (disallowed) or null (a URL it does not take), one
// for each URL. The URLs lie on http://example.com.
'use strict';
const robotsParser = require('robots-parser');

let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
    const answers = JSON.parse(input).map((testCase) => {
        const robots = robotsParser('http://example.com/robots.txt', testCase.robots);
        return testCase.urls.map((url) => {
            const allowed = robots.isAllowed(url, testCase.agent);
            return allowed === undefined ? null : allowed;
        });
    });
    process.stdout.write(JSON.stringify(answers));
});
