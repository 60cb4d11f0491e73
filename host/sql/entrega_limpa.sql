/* The connection parameters handed over to the plug-ins (rows named "*BDE*<key>"). */
DELETE FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%'
