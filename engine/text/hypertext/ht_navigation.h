// Walking a hypertext document: its paragraphs in order, the elements of
// one paragraph, and the elements of the whole text across paragraph
// borders. `skipGenerated` passes over the elements the layout copied in
// from paragraph openings. Every function answers null at an end and for
// null arguments.
#pragma once

class HTElement;
class HTPara;
class HyperText;

HTPara* GetFirstPara(HyperText* hypertext);
HTPara* GetLastPara(HyperText* hypertext);
HTPara* GetNextPara(HyperText* hypertext, HTPara* paragraph);
HTPara* GetPrevPara(HyperText* hypertext, HTPara* paragraph);

HTElement* GetParaFirstElement(HTPara* paragraph, bool skipGenerated);
HTElement* GetParaLastElement(HTPara* paragraph, bool skipGenerated);
HTElement* GetParaNextElement(HTPara* paragraph, HTElement* element, bool skipGenerated);
HTElement* GetParaPrevElement(HTPara* paragraph, HTElement* element, bool skipGenerated);

// Across paragraphs: after a paragraph's last element comes the first
// element of the next paragraph; a next paragraph without elements ends
// the walk.
HTElement* GetFirstElement(HyperText* hypertext, bool skipGenerated);
HTElement* GetLastElement(HyperText* hypertext, bool skipGenerated);
HTElement* GetNextElement(HyperText* hypertext, HTElement* element, bool skipGenerated);
HTElement* GetPrevElement(HyperText* hypertext, HTElement* element, bool skipGenerated);
